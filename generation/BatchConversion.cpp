/*
 * Both functions render list entries through RasterizeEntry with a context taken from a
 * WorkerCanvas; one spreads the whole list over workers, the other walks the given indexes on the
 * calling thread.
 */
#include "generation/BatchConversion.h"

#include "generation/GlyphRasterizer.h"
#include "generation/WorkerCanvas.h"

namespace typoran {

ConversionResult ConvertRepertoire(const BatchConversion& conversion, const CharStringTable& strings,
                                   GlyphBuffer& glyphs, RenderedWidths& widths,
                                   const std::function<void(int done)>& progress) {
    // Runs once per worker, so the canvas and context are built once and reused for every chunk
    // that worker takes. A chunk excludes its last index: first 0 and last 16 would cover entries
    // 0 to 15.
    const auto work = [&](WorkerChunks& chunks) {
        WorkerCanvas canvas(conversion);
        const RasterizerContext context = canvas.Context(strings, glyphs, widths);
        while (const auto chunk = chunks.Next())
            for (int index = chunk->first; index < chunk->last; ++index) RasterizeEntry(index, context);
    };
    return ConversionResult{
        RunWorkers(conversion.workers, conversion.startWorker, kConvertedEntryCount, work, progress)};
}

void ConvertEntries(const BatchConversion& conversion, const CharStringTable& strings, std::span<const int> entries,
                    GlyphBuffer& glyphs, RenderedWidths& widths) {
    WorkerCanvas canvas(conversion);
    const RasterizerContext context = canvas.Context(strings, glyphs, widths);
    for (int index : entries) RasterizeEntry(index, context);
}

}  // namespace typoran
