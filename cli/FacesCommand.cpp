// kvfont faces: the face names the dialog offers, in its order.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help};

int CollectFace(const LOGFONTA* logicalFont, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(data);
    const std::string name = logicalFont->lfFaceName;
    // The dialog leaves out vertical-writing faces ("@") and names that
    // begin with a blank.
    if (!name.empty() && name[0] != '@' && name[0] != ' ') names.push_back(name);
    return 1;
}

// The order of the dialog's sorted list: byte by byte, letters compared
// without case.
bool ListOrder(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    std::vector<std::string> names;
    HDC dc = platform::CreateSurfaceDC(1, 1);
    EnumFontFamiliesA(dc, nullptr, CollectFace, reinterpret_cast<LPARAM>(&names));
    ReleaseDC(nullptr, dc);
    std::stable_sort(names.begin(), names.end(), ListOrder);
    for (const std::string& name : names) out << platform::Cp949ToUtf8(name).value_or(name) << '\n';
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
