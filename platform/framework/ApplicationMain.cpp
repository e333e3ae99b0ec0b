// The program's entry point is the framework's start-up, once the program
// has had its look at a command line that needs no window.

#include <new>

#include "platform/framework/Afx.h"
#include "platform/framework/ApplicationStart.h"
#include "platform/framework/CommandLineAnswer.h"

int main(int argc, char** argv) {
    if (const auto status = typoran::platform::framework::AnswerCommandLineWithoutDesktop(argc, argv)) return *status;
    try {
        return AfxWinMain(argc, argv);
    } catch (const std::bad_alloc&) {
        // Too little memory to read the fonts or make the windows.
        typoran::platform::framework::EndOutOfMemory();
    }
}
