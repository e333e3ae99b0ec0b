// The program's entry point is the framework's start-up, once the program
// has had its look at a command line that needs no window.

#include "platform/framework/Afx.h"
#include "platform/framework/CommandLineAnswer.h"

int main(int argc, char** argv) {
    if (const auto status = typoran::platform::framework::AnswerCommandLineWithoutDesktop(argc, argv)) return *status;
    return AfxWinMain(argc, argv);
}
