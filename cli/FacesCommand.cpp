// kvfont faces: the face names the dialog offers, in its order, each with
// what it draws of the characters kvfont make converts.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "generation/ConversionRepertoire.h"
#include "generation/ConversionWorkers.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/FontOptionMaps.h"
#include "making/GdiHandles.h"
#include "making/InstalledFaces.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/KsX1001.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help, OptionId::EverySyllable};

// What a family draws itself, with ink, of the converted characters.
struct Coverage {
    int syllables = 0;
    bool allCommon = true;  // every one of the 2,350 syllables of KS X 1001
    bool lettersAndDigits = true;
};

Coverage CoverageOf(const std::string& utf8) {
    Coverage coverage;
    // The font make draws with when given only the face.
    BatchConversion conversion;
    conversion.faceName = platform::Utf8ToCp949(utf8).value_or("");
    const OwnedFont font = ConversionFont(conversion);
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const RepertoireEntry entry = ConversionRepertoire(k);
        const bool inked = platform::MatchedFaceDrawsInk(font.get(), entry.codePoint);
        if (entry.range == ConvertedRange::Ascii) {
            coverage.lettersAndDigits = coverage.lettersAndDigits && inked;
            continue;
        }
        coverage.syllables += inked;
        if (!inked && platform::KsX1001Code(entry.codePoint) != 0) coverage.allCommon = false;
    }
    return coverage;
}

// A count as the marks write every number: thousands set off by commas.
std::string Grouped(int count) {
    std::string digits = std::to_string(count);
    for (auto at = std::ptrdiff_t(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), 1, ',');
    return digits;
}

std::string HangulMark(const Coverage& coverage) {
    if (coverage.syllables == kHangulSyllableCount) return "Hangul: all 11,172";
    if (coverage.syllables == 0) return "Hangul: none";
    if (coverage.syllables == 2'350 && coverage.allCommon) return "Hangul: the 2,350 common only";
    if (coverage.allCommon) return "Hangul: the 2,350 common, " + Grouped(coverage.syllables) + " of 11,172";
    return "Hangul: " + Grouped(coverage.syllables) + " of 11,172";
}

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    const bool everySyllable = arguments.Has(OptionId::EverySyllable);
    // Each family's coverage is looked at on its own, on every core: a
    // family's 11,234 characters take tens of milliseconds, and a desktop
    // has hundreds of families.
    const std::vector<std::string> names = InstalledFaceNames();
    std::vector<Coverage> coverages(names.size());
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const auto measure = [&](WorkerChunks& chunks) {
        while (const auto chunk = chunks.Next())
            for (int i = chunk->first; i < chunk->last; ++i)
                coverages[std::size_t(i)] = CoverageOf(names[std::size_t(i)]);
    };
    RunWorkers(cores, {}, int(names.size()), measure, {}, 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        const Coverage& coverage = coverages[i];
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
