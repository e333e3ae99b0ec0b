#pragma once
// A command line that asks for no window, such as --help, is answered
// before the desktop is opened, so that it works without a display. The
// program that links typoran_platform_framework_main defines this function,
// as it defines its one application object.

#include <optional>

namespace typoran::platform::framework {

// Looks at the program's command line before the framework starts. Gives
// the exit status when the program has answered it (the process then ends
// without opening the desktop), or nothing to start the program as usual.
std::optional<int> AnswerCommandLineWithoutDesktop(int argc, char** argv);

}  // namespace typoran::platform::framework
