#include "generation/BatchConversion.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "generation/GlyphRasterizer.h"
#include "platform/gdi/Surface.h"

namespace typoran {

namespace {

// The rasterizer's context of a conversion: each entry on a fresh white
// surface of its own, the canvas at its top-left corner.
RasterizerContext ContextOf(const BatchConversion& conversion, const CharStringTable& strings, GlyphBuffer& glyphs,
                            RenderedWidths& widths, std::function<void()> perEntryStep) {
    return RasterizerContext{
        conversion.faceName,
        conversion.sizeIndex,
        conversion.weightIndex,
        POINT{0, 0},
        [] { return platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize); },
        [](HDC dc) { ReleaseDC(nullptr, dc); },
        std::move(perEntryStep),
        strings,
        glyphs,
        widths,
        conversion.glyphShift,
    };
}

}  // namespace

void ConvertRepertoire(const BatchConversion& conversion, const CharStringTable& strings, GlyphBuffer& glyphs,
                       RenderedWidths& widths, const std::function<void(int done)>& progress) {
    const int workers = std::max(1, std::min(conversion.workers, kConvertedEntryCount));
    std::atomic<int> done{0};

    // Worker w renders the w-th of `workers` runs of entries: each entry's
    // slot and width belong to one worker only, and neighbouring slots to the
    // same worker.
    auto work = [&](int worker) {
        // The choices are the drawing thread's, so every worker makes them.
        const platform::ScopedRenderingChoices choices(conversion.rendering);
        const RasterizerContext context =
            ContextOf(conversion, strings, glyphs, widths, [&done] { done.fetch_add(1, std::memory_order_relaxed); });
        const int first = kConvertedEntryCount * worker / workers;
        const int last = kConvertedEntryCount * (worker + 1) / workers;
        for (int k = first; k < last; ++k) RasterizeEntry(k, context);
    };

    // jthreads: when the system refuses a thread, the workers already made
    // are joined as the refusal unwinds, rather than ending the process.
    std::vector<std::jthread> threads;
    for (int worker = 0; worker < workers; ++worker) threads.emplace_back(work, worker);
    // The calling thread only reports, until every entry is done.
    if (progress) {
        while (done.load() < kConvertedEntryCount) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            progress(done.load());
        }
    }
    for (auto& thread : threads) thread.join();
}

void ConvertEntries(const BatchConversion& conversion, const CharStringTable& strings, std::span<const int> entries,
                    GlyphBuffer& glyphs, RenderedWidths& widths) {
    const platform::ScopedRenderingChoices choices(conversion.rendering);
    const RasterizerContext context = ContextOf(conversion, strings, glyphs, widths, {});
    for (int k : entries) RasterizeEntry(k, context);
}

}  // namespace typoran
