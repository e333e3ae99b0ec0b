#include "glyphs/PictureTopology.h"

#include <cstddef>
#include "glyphs/ThreadScratch.h"

namespace typoran {

namespace {

// A run of pixels of one kind in a row: columns [first, end).
struct Run {
    int first;
    int end;
    bool ink;
};

// The regions as a union-find over the runs: each run's parent, the size
// of a region and whether it reaches the border kept at its root.
struct Regions {
    std::vector<std::int32_t> parent;
    std::vector<std::int32_t> size;
    std::vector<std::uint8_t> border;

    int Root(int run) {
        while (parent[std::size_t(run)] != run) {
            parent[std::size_t(run)] = parent[std::size_t(parent[std::size_t(run)])];
            run = parent[std::size_t(run)];
        }
        return run;
    }
    void Join(int a, int b) {
        a = Root(a), b = Root(b);
        if (a == b) return;
        if (size[std::size_t(a)] < size[std::size_t(b)]) std::swap(a, b);
        parent[std::size_t(b)] = a;
        size[std::size_t(a)] += size[std::size_t(b)];
        border[std::size_t(a)] |= border[std::size_t(b)];
    }
};

// Whether a run touches one of the row above: ink at a side or a corner
// (columns one apart reach), background at a side only.
bool Touch(const Run& above, const Run& below) {
    if (above.ink != below.ink) return false;
    const int reach = below.ink ? 1 : 0;
    return above.first < below.end + reach && below.first < above.end + reach;
}

}  // namespace

PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest,
                              std::vector<std::int32_t>& scratch) {
    PictureTopology topology;
    if (width <= 0 || height <= 0) return topology;
    // Kept by the thread, so that the renderer's many counts allocate once.
    struct Scratch {
        std::vector<Run> runs;
        Regions regions;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<Run>& runs = kept.runs;
    Regions& regions = kept.regions;
    runs.clear();
    regions.parent.clear();
    regions.size.clear();
    regions.border.clear();
    // Where each row's runs start in `runs`; the caller's scratch.
    scratch.assign(std::size_t(height) + 1, 0);
    for (int y = 0; y < height; ++y) {
        scratch[std::size_t(y)] = std::int32_t(runs.size());
        const std::uint8_t* row = ink.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width;) {
            const bool inked = row[x] != 0;
            int end = x + 1;
            while (end < width && (row[end] != 0) == inked) ++end;
            const int index = int(runs.size());
            runs.push_back(Run{x, end, inked});
            regions.parent.push_back(index);
            regions.size.push_back(end - x);
            regions.border.push_back(y == 0 || y == height - 1 || x == 0 || end == width);
            x = end;
        }
        if (y == 0) continue;
        // Join with the runs of the row above that touch.
        const int aboveFirst = scratch[std::size_t(y) - 1];
        const int belowFirst = scratch[std::size_t(y)];
        const int belowEnd = int(runs.size());
        int a = aboveFirst;
        for (int b = belowFirst; b < belowEnd; ++b) {
            // Runs above that end before this one can reach are passed for good.
            while (a < belowFirst && runs[std::size_t(a)].end + 1 < runs[std::size_t(b)].first) ++a;
            for (int k = a; k < belowFirst && runs[std::size_t(k)].first <= runs[std::size_t(b)].end; ++k)
                if (Touch(runs[std::size_t(k)], runs[std::size_t(b)])) regions.Join(k, b);
        }
    }
    for (int run = 0; run < int(runs.size()); ++run) {
        if (regions.Root(run) != run || regions.size[std::size_t(run)] < smallest) continue;
        if (runs[std::size_t(run)].ink)
            ++topology.pieces;
        else if (regions.border[std::size_t(run)] == 0)
            ++topology.holes;
    }
    return topology;
}

PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest) {
    std::vector<std::int32_t> scratch;
    return CountTopology(ink, width, height, smallest, scratch);
}

}  // namespace typoran
