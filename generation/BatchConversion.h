#pragma once
// The whole conversion list rendered without a window, by several workers at
// once: kvfont's conversion and its benchmark. Each entry goes through the
// same rasterizer as the dialog's job, on its worker's surface made white
// again and with its worker's font (made once: the options never change
// during a run), so it comes out as on a fresh white surface with a font of
// its own, whatever the number of workers.

#include <functional>
#include <span>
#include <string>

#include "generation/CharStringTable.h"
#include "generation/ConversionWorkers.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/FontOptionMaps.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/RenderingChoices.h"

namespace typoran {

struct BatchConversion {
    std::string faceName;  // code page 949
    int sizeIndex = kDefaultSizeIndex;
    int weightIndex = 1;
    int workers = 1;  // at least 1
    // kvfont's own choices; left as they are, the conversion draws exactly
    // as the dialog's job does.
    platform::RenderingChoices rendering{};
    POINT glyphShift{0, 0};     // pixels right and down, see RasterizerContext
    WorkerStart startWorker{};  // empty: std::thread
};

struct ConversionResult {
    // The workers that rendered: from 1 to BatchConversion::workers (1
    // being the calling thread when no thread could be started); fewer
    // when the system could not start that many threads.
    int workers = 1;
};

// Renders every entry of the conversion list into `glyphs` and `widths`
// with the strings of `strings`, on `workers` threads (RunWorkers: a
// thread that cannot be started leaves its share to the others; when none
// can, the calling thread renders everything itself). `progress`, when
// given, is called on the calling thread at most ten times a second with
// the number of entries done so far. Returns when every entry is done; an
// exception thrown while rendering (std::bad_alloc) is rethrown here once
// every worker has stopped.
ConversionResult ConvertRepertoire(const BatchConversion& conversion, const CharStringTable& strings,
                                   GlyphBuffer& glyphs, RenderedWidths& widths,
                                   const std::function<void(int done)>& progress = {});

// Renders only the entries `entries` (indexes, each 0 <= index < kConvertedEntryCount),
// on the calling thread, exactly as ConvertRepertoire renders them; the
// other slots and widths are left as they are. `workers` is not used.
void ConvertEntries(const BatchConversion& conversion, const CharStringTable& strings, std::span<const int> entries,
                    GlyphBuffer& glyphs, RenderedWidths& widths);

}  // namespace typoran
