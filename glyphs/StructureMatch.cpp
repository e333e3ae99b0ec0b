#include "glyphs/StructureMatch.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <map>
#include <utility>

#include "glyphs/PictureRuns.h"
#include "glyphs/ThreadScratch.h"

namespace typoran {

namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

using picture_runs::Regions;

// The parts of a picture's regions, numbered at their roots: pieces first,
// then holes, each in the order they are first met; -1 for the background
// that reaches the edge and for a part below `smallest` pixels. `partOfRun`
// holds the part of every run.
struct Parts {
    std::vector<std::int32_t> partOfRun;
    std::vector<int> size;  // of each part
    int pieces = 0;
    int holes = 0;
};

void NumberParts(const Regions& regions, int smallest, Parts& parts) {
    const int runs = regions.RunCount();
    parts.partOfRun.assign(std::size_t(runs), -1);
    parts.size.clear();
    parts.pieces = parts.holes = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < runs; ++r) {
            if (!regions.IsRoot(r) || regions.SizeAt(r) < smallest) continue;
            const bool ink = regions.RunAt(r).ink;
            const bool wanted = pass == 0 ? ink : (!ink && !regions.ReachesBorder(r));
            if (!wanted) continue;
            parts.partOfRun[std::size_t(r)] = std::int32_t(parts.size.size());
            parts.size.push_back(regions.SizeAt(r));
            ++(pass == 0 ? parts.pieces : parts.holes);
        }
    for (int r = 0; r < runs; ++r) parts.partOfRun[std::size_t(r)] = parts.partOfRun[std::size_t(regions.RootOf(r))];
}

// The 24 rows of a cell as masks, bit x of row y its pixel at column x.
std::array<std::uint32_t, kGlyphSize> RowMasks(const GlyphCell& cell) {
    // A band's byte is a column of eight rows: eight columns at a time are
    // an 8 x 8 bit matrix, transposed into eight rows of eight columns.
    std::array<std::uint32_t, kGlyphSize> rows{};
    const auto& bytes = cell.bytes();
    for (int band = 0; band < kGlyphSize / 8; ++band)
        for (int group = 0; group < kGlyphSize / 8; ++group) {
            std::uint64_t m = picture_runs::EightBytes(bytes.data() + band * kGlyphSize + group * 8);
            std::uint64_t t = (m ^ (m >> 7)) & 0x00AA00AA00AA00AAu;
            m ^= t ^ (t << 7);
            t = (m ^ (m >> 14)) & 0x0000CCCC0000CCCCu;
            m ^= t ^ (t << 14);
            t = (m ^ (m >> 28)) & 0x00000000F0F0F0F0u;
            m ^= t ^ (t << 28);
            for (int i = 0; i < 8; ++i)
                rows[std::size_t(band * 8 + i)] |= std::uint32_t((m >> (8 * i)) & 0xFFu) << (group * 8);
        }
    return rows;
}

// The parts of a cell, every one counted, and the part of each of its
// pixels (`label`, rows from the top).
struct CellParts {
    Parts parts;
    std::array<std::int16_t, std::size_t(kGlyphSize) * kGlyphSize> label;  // a cell has at most 576 parts
};

void PartsOfCell(const GlyphCell& cell, Regions& regions, CellParts& out) {
    const std::array<std::uint32_t, kGlyphSize> rows = RowMasks(cell);
    regions.Start(kGlyphSize, kGlyphSize);
    for (int y = 0; y < kGlyphSize; ++y)
        regions.AddRow(y, [&](auto&& emit) { picture_runs::BitRowRuns(rows[std::size_t(y)], kGlyphSize, emit); });
    regions.Finish();
    NumberParts(regions, 1, out.parts);
    // No part, then each part's runs: most of a cell is the background
    // around its strokes.
    out.label.fill(-1);
    for (int y = 0; y < kGlyphSize; ++y)
        for (int r = regions.RowFirst(y); r < regions.RowFirst(y + 1); ++r) {
            const std::int16_t part = std::int16_t(out.parts.partOfRun[std::size_t(r)]);
            if (part < 0) continue;
            const picture_runs::Run& run = regions.RunAt(r);
            std::int16_t* row = out.label.data() + std::size_t(y) * kGlyphSize;
            for (int x = run.first; x < run.end; ++x) row[x] = part;
        }
}

bool InCell(int x, int y) { return x >= 0 && y >= 0 && x < kGlyphSize && y < kGlyphSize; }

}  // namespace

OutlineParts OutlinePartsOf(const ReferenceCell& reference) {
    // Kept by the thread, so that the many outlines of a check allocate once.
    struct Tally {
        int part;
        int subpixels;
    };
    struct Scratch {
        Regions regions;
        Parts parts;
        std::vector<std::vector<Tally>> columns;  // of one row of cell pixels, by part as first met
        std::vector<OutlineParts::Cover> covers;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    Regions& regions = kept.regions;
    Parts& parts = kept.parts;
    OutlineParts outline;
    if (reference.width <= 0 || reference.height <= 0) return outline;
    regions.Start(reference.width, reference.height);
    for (int y = 0; y < reference.height; ++y)
        regions.AddPackedRow<picture_runs::HighBitIsInk>(y, reference.coverage.data() +
                                                                std::size_t(y) * std::size_t(reference.width));
    regions.Finish();
    static_assert(kReferenceInkCoverage == 128, "reference ink is read from the coverage's high bit");
    NumberParts(regions, kSmallestReferencePart, parts);
    outline.pieces = parts.pieces;
    outline.holes = parts.holes;
    // Each cell pixel the picture reaches, its sub-pixels tallied by part in
    // the order the part is first met there, reading its rows from the
    // top: a row of cell pixels at a time, from the runs of its rows.
    const int firstX = FloorDiv(reference.left, kReferenceScale);
    const int endX = FloorDiv(reference.left + reference.width - 1, kReferenceScale) + 1;
    const int firstY = FloorDiv(reference.top, kReferenceScale);
    const int endY = FloorDiv(reference.top + reference.height - 1, kReferenceScale) + 1;
    std::vector<std::vector<Tally>>& columns = kept.columns;
    std::vector<OutlineParts::Cover>& covers = kept.covers;
    covers.clear();
    if (columns.size() < std::size_t(endX - firstX)) columns.resize(std::size_t(endX - firstX));
    for (int cy = firstY; cy < endY; ++cy) {
        for (int cx = firstX; cx < endX; ++cx) columns[std::size_t(cx - firstX)].clear();
        const int rowFirst = std::max(cy * kReferenceScale - reference.top, 0);
        const int rowEnd = std::min((cy + 1) * kReferenceScale - reference.top, reference.height);
        for (int y = rowFirst; y < rowEnd; ++y)
            for (int r = regions.RowFirst(y); r < regions.RowFirst(y + 1); ++r) {
                const int part = parts.partOfRun[std::size_t(r)];
                if (part < 0) continue;
                const picture_runs::Run& run = regions.RunAt(r);
                const int end = reference.left + run.end;
                for (int x = reference.left + run.first; x < end;) {
                    const int cx = FloorDiv(x, kReferenceScale);
                    const int next = std::min(end, (cx + 1) * kReferenceScale);
                    std::vector<Tally>& tally = columns[std::size_t(cx - firstX)];
                    // Most often the part is the one last met there.
                    auto it = !tally.empty() && tally.back().part == part
                                  ? tally.end() - 1
                                  : std::find_if(tally.begin(), tally.end(),
                                                 [part](const Tally& t) { return t.part == part; });
                    if (it == tally.end())
                        tally.push_back({part, next - x});
                    else
                        it->subpixels += next - x;
                    x = next;
                }
            }
        for (int cx = firstX; cx < endX; ++cx)
            for (const Tally& t : columns[std::size_t(cx - firstX)])
                covers.push_back({std::int16_t(cx), std::int16_t(cy), std::int16_t(t.part), std::int16_t(t.subpixels)});
    }
    // Gathered in the thread's buffer and then copied at their size: a make
    // keeps the outlines of its whole sample until it counts.
    outline.covers.assign(covers.begin(), covers.end());
    return outline;
}

void MeetCellParts(const GlyphCell& cell, const OutlineParts& outline, CellShift shift, CellPartsMet& met) {
    struct Scratch {
        Regions regions;
        CellParts cell;
        std::vector<std::uint8_t> seen;  // outline part x cell part: whether they meet
    };
    Scratch& kept = ThreadScratch<Scratch>();
    PartsOfCell(cell, kept.regions, kept.cell);
    const Parts& parts = kept.cell.parts;
    met.pieces = parts.pieces;
    met.holes = parts.holes;
    met.size = parts.size;
    met.label = kept.cell.label;
    // Each pair (outline part, cell part) that meets once, pieces with
    // pieces and holes with holes.
    met.meetings.clear();
    const std::size_t cellParts = parts.size.size();
    std::vector<std::uint8_t>& seen = kept.seen;
    seen.assign(std::size_t(outline.pieces + outline.holes) * cellParts, 0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.subpixels < kMeetingSubpixels) continue;
        const int x = cover.x + shift.x, y = cover.y + shift.y;
        if (!InCell(x, y)) continue;
        const int cellPart = kept.cell.label[std::size_t(y) * kGlyphSize + std::size_t(x)];
        if (cellPart < 0) continue;
        const bool outlinePiece = cover.part < outline.pieces, cellPiece = cellPart < parts.pieces;
        if (outlinePiece != cellPiece) continue;
        std::uint8_t& pair = seen[std::size_t(cover.part) * cellParts + std::size_t(cellPart)];
        if (pair == 0) pair = 1, met.meetings.emplace_back(cover.part, cellPart);
    }
    std::sort(met.meetings.begin(), met.meetings.end());
}

StructureMatch MatchStructure(const CellPartsMet& met, const OutlineParts& outline, CellShift shift) {
    StructureMatch match;
    match.shift = shift;
    match.outlinePieces = outline.pieces;
    match.outlineHoles = outline.holes;
    match.cellPieces = met.pieces;
    match.cellHoles = met.holes;
    struct Scratch {
        std::vector<int> outlineMeets, cellMeets;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<int>& outlineMeets = kept.outlineMeets;
    std::vector<int>& cellMeets = kept.cellMeets;
    outlineMeets.assign(std::size_t(outline.pieces + outline.holes), 0);
    cellMeets.assign(met.size.size(), 0);
    for (const auto& [o, c] : met.meetings) ++outlineMeets[std::size_t(o)], ++cellMeets[std::size_t(c)];
    for (int o = 0; o < int(outlineMeets.size()); ++o) {
        const bool piece = o < outline.pieces;
        const int meets = outlineMeets[std::size_t(o)];
        if (meets == 0) ++(piece ? match.lostPieces : match.lostHoles);
        if (meets >= 2) ++(piece ? match.splitPieces : match.splitHoles);
    }
    for (int c = 0; c < int(cellMeets.size()); ++c) {
        const bool piece = c < met.pieces;
        const int meets = cellMeets[std::size_t(c)];
        if (meets == 0) {
            ++(piece ? match.splitPieces : match.splitHoles);
            if (piece && met.size[std::size_t(c)] <= kLargestSpeck) ++match.specks;
        }
        if (meets >= 2) ++(piece ? match.mergedPieces : match.mergedHoles);
    }
    return match;
}

StructureMatch MatchStructure(const GlyphCell& cell, const OutlineParts& outline, CellShift shift) {
    struct Scratch {
        CellPartsMet met;
    };
    CellPartsMet& met = ThreadScratch<Scratch>().met;
    MeetCellParts(cell, outline, shift, met);
    return MatchStructure(met, outline, shift);
}

CellShift BestShift(const GlyphCell& cell, const OutlineParts& outline, CellShift around, int reach) {
    bool any = false;
    for (const OutlineParts::Cover& cover : outline.covers)
        if (cover.part < outline.pieces) {
            any = true;
            break;
        }
    if (!any || reach < 0) return around;  // no shift to try
    // Only the outline's cell pixels that some shift in reach lays on the
    // cell count: a window of side 24 + 2 x reach, (0, 0) the outline's
    // pixel (-around - reach) at no shift. In it, the ink sub-pixels of the
    // outline's pieces, summed along each row (`sums`: a row's entry i is
    // the sum of its first i pixels); then each shift sums the window under
    // each run of the cell's ink as two entries of those sums.
    const int side = kGlyphSize + 2 * reach, stride = side + 1;
    struct Scratch {
        std::vector<int> window, sums;
        std::vector<std::pair<int, int>> runs;  // the cell's ink runs, as their ends' offsets into `sums`
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<int>& window = kept.window;
    window.assign(std::size_t(side) * std::size_t(side), 0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.part >= outline.pieces) continue;
        const int i = cover.x + around.x + reach, j = cover.y + around.y + reach;
        if (i >= 0 && j >= 0 && i < side && j < side)
            window[std::size_t(j) * std::size_t(side) + std::size_t(i)] += cover.subpixels;
    }
    std::vector<int>& sums = kept.sums;
    sums.resize(std::size_t(side) * std::size_t(stride));
    for (int j = 0; j < side; ++j) {
        const int* from = window.data() + std::ptrdiff_t(j) * side;
        int* to = sums.data() + std::ptrdiff_t(j) * stride;
        to[0] = 0;
        for (int i = 0; i < side; ++i) to[i + 1] = to[i] + from[i];
    }
    std::vector<std::pair<int, int>>& runs = kept.runs;
    runs.clear();
    const std::array<std::uint32_t, kGlyphSize> rows = RowMasks(cell);
    for (int y = 0; y < kGlyphSize; ++y)
        picture_runs::BitRowRuns(rows[std::size_t(y)], kGlyphSize, [&](int first, int end, bool ink) {
            if (ink) runs.emplace_back(y * stride + first, y * stride + end);
        });

    CellShift best = around;
    long bestOverlap = -1;
    int bestDistance = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // The cell's pixel (x, y) lies on the window's (x + reach - dx, y + reach - dy).
            const int* origin = sums.data() + std::ptrdiff_t(reach - dy) * stride + (reach - dx);
            long overlap = 0;
            for (const auto& [first, end] : runs) overlap += origin[end] - origin[first];
            const int distance = std::abs(dx) + std::abs(dy);
            if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
                best = CellShift{around.x + dx, around.y + dy};
                bestOverlap = overlap;
                bestDistance = distance;
            }
        }
    return best;
}

CellShift CommonestShift(std::span<const CellShift> shifts) {
    std::map<std::pair<int, int>, int> seen;
    CellShift commonest;
    int most = 0;
    for (const CellShift& shift : shifts) {
        const int times = ++seen[{shift.x, shift.y}];
        if (times > most) most = times, commonest = shift;
    }
    return commonest;
}

}  // namespace typoran
