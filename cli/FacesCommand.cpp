// kvfont faces: the face names the dialog offers, in its order, each with
// what it draws of the characters kvfont make converts.

#include <algorithm>
#include <malloc.h>

#include <array>
#include <new>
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

constexpr std::array kOptions{OptionId::Help, OptionId::Hangul};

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

std::string HangulMark(const Coverage& coverage) {
    if (coverage.syllables == kHangulSyllableCount) return "Hangul: all 11,172";
    if (coverage.syllables == 0) return "Hangul: none";
    if (coverage.syllables == 2'350 && coverage.allCommon) return "Hangul: the 2,350 common only";
    if (coverage.allCommon) return "Hangul: the 2,350 common, " + std::to_string(coverage.syllables) + " of 11,172";
    return "Hangul: " + std::to_string(coverage.syllables) + " of 11,172";
}

int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    const bool everySyllable = arguments.Has(OptionId::Hangul);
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
    try {
        RunWorkers(cores, {}, int(names.size()), measure, {}, 1);
    } catch (const std::bad_alloc&) {
        // Each worker keeps faces of its own open: under a limit of memory
        // one alone may go where all of them could not, once the memory
        // they freed (kept for the run, main.cpp) is given back.
        ::malloc_trim(0);
        RunWorkers(1, {}, int(names.size()), measure, {}, 1);
    }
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
