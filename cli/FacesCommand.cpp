// kvfont faces: the face names the dialog offers, in its order, each with
// what it draws of the characters kvfont make converts.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "faces/FaceCoverage.h"
#include "faces/InstalledFaces.h"
#include "generation/ConvertedGlyphs.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help, OptionId::EverySyllable};

// A count as the marks write every number: thousands set off by commas.
std::string Grouped(int count) {
    std::string digits = std::to_string(count);
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), 1, ',');
    return digits;
}

std::string HangulMark(const FaceCoverage& coverage) {
    if (coverage.syllables == kHangulSyllableCount) return "Hangul: all 11,172";
    if (coverage.syllables == 0) return "Hangul: none";
    if (coverage.syllables == 2'350 && coverage.allCommon) return "Hangul: the 2,350 common only";
    if (coverage.allCommon) return "Hangul: the 2,350 common, " + Grouped(coverage.syllables) + " of 11,172";
    return "Hangul: " + Grouped(coverage.syllables) + " of 11,172";
}

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    const bool everySyllable = arguments.Has(OptionId::EverySyllable);
    const std::vector<std::string> names = InstalledFaceNames();
    const std::vector<FaceCoverage> coverages = CoveragesOf(names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const FaceCoverage& coverage = coverages[i];
        if (everySyllable && coverage.syllables != kHangulSyllableCount) continue;
        out << Printable(name) << '\t' << HangulMark(coverage)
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
        "each followed by a tab and what the family draws itself of the Hangul syllables:\n"
        "\"Hangul: all 11,172\", \"Hangul: the 2,350 common only\" (of KS X 1001), \"Hangul:\n"
        "the 2,350 common, 2,479 of 11,172\", \"Hangul: 812 of 11,172\" or \"Hangul: none\";\n"
        "then a tab and \"letters and digits: yes\" when it draws all of A-Z a-z 0-9,\n"
        "else \"no\". A character the family maps to an empty glyph counts as not drawn.\n"
        "With --hangul only the families that draw all 11,172 syllables are listed,\n"
        "whatever they draw of the letters and digits. Any name listed can be passed to\n"
        "'kvfont make --face'.\n",
    .options = kOptions,
    .run = RunFaces,
};

}  // namespace typoran::cli
