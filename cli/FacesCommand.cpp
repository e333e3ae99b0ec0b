// kvfont faces: the face names the dialog offers, in its order.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/InstalledFaces.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help};

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    for (const std::string& name : InstalledFaceNames()) out << name << '\n';
    return kExitSuccess;
}

}  // namespace

const Command kFacesCommand{
    .name = "faces",
    .synopsis = "",
    .summary = "list the installed font families that make can convert",
    .description = "Lists the installed font families the dialog offers, one a line, in its order.\n"
                   "Any of them can be passed to 'kvfont make --face'.\n",
    .options = kOptions,
    .run = RunFaces,
};

}  // namespace typoran::cli
