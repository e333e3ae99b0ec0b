#include "faces/FaceCoverage.h"

#include <malloc.h>

#include <algorithm>
#include <new>
#include <thread>

#include "generation/ConversionRepertoire.h"
#include "generation/ConversionWorkers.h"
#include "generation/GdiHandles.h"
#include "generation/GlyphStyle.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/KsX1001.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

FaceCoverage CoverageOf(const std::string& utf8) {
    FaceCoverage coverage;
    // The font make draws with when given only the face.
    GlyphStyle style;
    style.faceName = platform::Utf8ToCp949(utf8).value_or("");
    const OwnedFont font = StyleFont(style);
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

std::vector<FaceCoverage> CoveragesOf(const std::vector<std::string>& families) {
    std::vector<FaceCoverage> coverages(families.size());
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    const auto measure = [&](WorkerChunks& chunks) {
        while (const auto chunk = chunks.Next())
            for (int i = chunk->first; i < chunk->last; ++i)
                coverages[std::size_t(i)] = CoverageOf(families[std::size_t(i)]);
    };
    try {
        RunWorkers(cores, {}, int(families.size()), measure, {}, 1);
    } catch (const std::bad_alloc&) {
        // Each worker keeps faces of its own open: under a limit of memory
        // one alone may go where all of them could not, once the memory
        // they freed (which kvfont keeps for the run) is given back. (The
        // browser build's C library has no such call, and one thread.)
#if defined(__GLIBC__)
        ::malloc_trim(0);
#endif
        RunWorkers(1, {}, int(families.size()), measure, {}, 1);
    }
    return coverages;
}

}  // namespace typoran
