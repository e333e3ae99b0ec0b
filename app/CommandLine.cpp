// Typoran reads no command line, except that it answers --help and
// --version without opening a window: a desktop user's tools (and the
// package's checks) ask every program so.

#include <iostream>
#include <string_view>

#include "io/StandardDescriptors.h"
#include "platform/framework/CommandLineAnswer.h"

namespace typoran::platform::framework {

namespace {

constexpr std::string_view kHelp =
    "Usage: Typoran [--help | --version]\n"
    "Opens the dialog that makes the font file of the KIRAV Q7 player from an\n"
    "installed font: pick a face, a size and a weight, look at the preview and\n"
    "press the make button. The font file \"KVFONT(<face>).FNT\", or\n"
    "\"KVFONT(기본폰트).FNT\" in basic-font mode, is written into the current\n"
    "directory. The dialog's texts are Korean when the first of LC_ALL,\n"
    "LC_MESSAGES and LANG that is set starts with \"ko\", English otherwise, but\n"
    "for the message that the file is made and the one that asks for a range,\n"
    "which are Korean in every language.\n"
    "\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "kvfont makes the same files without a window.\n";

}  // namespace

std::optional<int> AnswerCommandLineWithoutDesktop(int argc, char** argv) {
    // The first thing the program does, before the desktop opens a file: a
    // closed standard output or error must not become the font's
    // temporary file (the desktop's warnings would go into it).
    OccupyClosedStandardDescriptors();
    if (argc < 2) return std::nullopt;
    const std::string_view first = argv[1];
    if (first == "--help")
        std::cout << kHelp;
    else if (first == "--version")
        std::cout << TYPORAN_VERSION << '\n';
    else
        return std::nullopt;
    std::cout.flush();
    return std::cout ? 0 : 2;
}

}  // namespace typoran::platform::framework
