/*
 * Counts a picture's pieces and holes by gathering its rows' runs into regions and tallying each
 * region at its root run.
 */
#include "glyphs/PictureTopology.h"

#include <cstddef>

#include "glyphs/PictureRuns.h"
#include "glyphs/ThreadScratch.h"

namespace typoran {

PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest,
                              std::vector<std::int32_t>& /*scratch*/) {
    PictureTopology topology;
    if (width <= 0 || height <= 0) return topology;
    // Kept by the thread, so that the renderer's many counts allocate once.
    struct Scratch {
        picture_runs::Regions regions;
    };
    picture_runs::Regions& regions = ThreadScratch<Scratch>().regions;
    regions.Start(width, height);
    for (int y = 0; y < height; ++y)
        regions.AddPackedRow<picture_runs::NonZeroIsInk>(y, ink.data() + std::size_t(y) * std::size_t(width));
    regions.Finish();
    for (int run = 0; run < regions.RunCount(); ++run) {
        // A region is counted at its root alone, however many runs it has; with `smallest` 3, one
        // of 2 pixels is skipped.
        if (!regions.IsRoot(run) || regions.SizeAt(run) < smallest) continue;
        // A closed ring of ink gives one piece and one hole, an open ring no hole.
        if (regions.RunAt(run).ink)
            ++topology.pieces;
        else if (!regions.ReachesBorder(run))
            ++topology.holes;
    }
    return topology;
}

PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest) {
    // Stays empty: passing it selects the overload above, where four arguments would call this
    // function again.
    std::vector<std::int32_t> scratch;
    return CountTopology(ink, width, height, smallest, scratch);
}

}  // namespace typoran
