// kvfont faces: the face names the dialog offers, in its order, each with
// what it draws of the characters kvfont make converts.

#include <array>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "generation/ConvertedGlyphs.h"
#include "making/FaceCoverage.h"
#include "making/InstalledFaces.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help, OptionId::Hangul};

std::string HangulMark(const FaceCoverage& coverage) {
    if (coverage.syllables == kHangulSyllableCount) return "Hangul: all 11,172";
    if (coverage.syllables == 0) return "Hangul: none";
    if (coverage.syllables == 2'350 && coverage.allCommon) return "Hangul: the 2,350 common only";
    if (coverage.allCommon) return "Hangul: the 2,350 common, " + std::to_string(coverage.syllables) + " of 11,172";
    return "Hangul: " + std::to_string(coverage.syllables) + " of 11,172";
}

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    const bool everySyllable = arguments.Has(OptionId::Hangul);
    const std::vector<std::string> names = InstalledFaceNames();
    const std::vector<FaceCoverage> coverages = CoveragesOf(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const FaceCoverage& coverage = coverages[i];
        if (everySyllable && coverage.syllables != kHangulSyllableCount) continue;
        out << name << '\t' << HangulMark(coverage)
            << "\tletters and digits: " << (coverage.lettersAndDigits ? "yes" : "no") << '\n';
    }
    return kExitSuccess;
}

}  // namespace

const Command kFacesCommand{
    .name = "faces",
    .synopsis = "[--hangul]",
    .summary = "list the installed font families that make can convert",
    .description =
        "Lists the installed font families the dialog offers, one a line, in its order,\n"
        "each followed by a tab and what the family draws itself of what make converts:\n"
        "\"Hangul: all 11,172\", \"Hangul: the 2,350 common only\" (of KS X 1001), \"Hangul:\n"
        "none\" (or how many), then a tab and \"letters and digits: yes\" or \"no\". A character\n"
        "the family maps to an empty glyph counts as not drawn. With --hangul only the\n"
        "families that draw every syllable are listed. Any of them can be passed to\n"
        "'kvfont make --face'.\n",
    .options = kOptions,
    .run = RunFaces,
};

}  // namespace typoran::cli
