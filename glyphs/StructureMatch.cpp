#include "glyphs/StructureMatch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <utility>
#include "glyphs/ThreadScratch.h"

namespace typoran {

namespace {

int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A picture's parts: `label` of each pixel is its part's index, or -1 for
// none (the background that reaches the edge, or a part too small);
// pieces come first, then holes.
struct Parts {
    std::vector<std::int32_t> label;
    std::vector<int> size;  // of each part
    int pieces = 0;
    int holes = 0;
};

// A run of pixels of one kind in a row: columns [first, end).
struct Run {
    int first;
    int end;
    bool ink;
};

// Whether a run touches one of the row above: ink at a side or a corner
// (columns one apart reach), background at a side only.
bool Touch(const Run& above, const Run& below) {
    if (above.ink != below.ink) return false;
    const int reach = below.ink ? 1 : 0;
    return above.first < below.end + reach && below.first < above.end + reach;
}

// Labels the pieces of ink (8-connected) and holes (4-connected background
// not reaching the edge) of the `width` x `height` picture `ink`, leaving
// out those of fewer than `smallest` pixels. The regions are found as a
// union-find over each row's runs, as CountTopology finds them.
void LabelParts(std::span<const std::uint8_t> ink, int width, int height, int smallest, Parts& parts) {
    struct Scratch {
        std::vector<Run> runs;
        std::vector<std::int32_t> rowStart, parent, size, partOf;
        std::vector<std::uint8_t> edge;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<Run>& runs = kept.runs;
    std::vector<std::int32_t>&rowStart = kept.rowStart, &parent = kept.parent, &size = kept.size;
    std::vector<std::uint8_t>& edge = kept.edge;
    runs.clear(), rowStart.clear(), parent.clear(), size.clear(), edge.clear();
    const auto root = [&parent](int run) {
        while (parent[std::size_t(run)] != run) {
            parent[std::size_t(run)] = parent[std::size_t(parent[std::size_t(run)])];
            run = parent[std::size_t(run)];
        }
        return run;
    };
    const auto join = [&](int a, int b) {
        a = root(a), b = root(b);
        if (a == b) return;
        if (a > b) std::swap(a, b);  // the earlier run stays the root, so parts are numbered as found
        parent[std::size_t(b)] = a;
        size[std::size_t(a)] += size[std::size_t(b)];
        edge[std::size_t(a)] |= edge[std::size_t(b)];
    };
    for (int y = 0; y < height; ++y) {
        rowStart.push_back(std::int32_t(runs.size()));
        const std::uint8_t* row = ink.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width;) {
            const bool inked = row[x] != 0;
            int end = x + 1;
            while (end < width && (row[end] != 0) == inked) ++end;
            parent.push_back(std::int32_t(runs.size()));
            size.push_back(end - x);
            edge.push_back(y == 0 || y == height - 1 || x == 0 || end == width);
            runs.push_back(Run{x, end, inked});
            x = end;
        }
        if (y == 0) continue;
        const int aboveFirst = rowStart[std::size_t(y) - 1], belowFirst = rowStart[std::size_t(y)];
        int a = aboveFirst;
        for (int b = belowFirst; b < int(runs.size()); ++b) {
            while (a < belowFirst && runs[std::size_t(a)].end + 1 < runs[std::size_t(b)].first) ++a;
            for (int k = a; k < belowFirst && runs[std::size_t(k)].first <= runs[std::size_t(b)].end; ++k)
                if (Touch(runs[std::size_t(k)], runs[std::size_t(b)])) join(k, b);
        }
    }
    rowStart.push_back(std::int32_t(runs.size()));
    // Each region's part, at its root: pieces first, then holes.
    std::vector<std::int32_t>& partOf = kept.partOf;
    partOf.assign(runs.size(), -1);
    parts.size.clear();
    parts.pieces = parts.holes = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int r = 0; r < int(runs.size()); ++r) {
            if (root(r) != r || size[std::size_t(r)] < smallest) continue;
            const bool wanted =
                pass == 0 ? runs[std::size_t(r)].ink : (!runs[std::size_t(r)].ink && !edge[std::size_t(r)]);
            if (!wanted) continue;
            partOf[std::size_t(r)] = std::int32_t(parts.size.size());
            parts.size.push_back(size[std::size_t(r)]);
            ++(pass == 0 ? parts.pieces : parts.holes);
        }
    parts.label.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int r = rowStart[std::size_t(y)]; r < rowStart[std::size_t(y) + 1]; ++r) {
            const Run& run = runs[std::size_t(r)];
            const auto begin = parts.label.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width));
            std::fill(begin + run.first, begin + run.end, partOf[std::size_t(root(r))]);
        }
}

// The parts of a cell, every one counted.
void CellParts(const GlyphCell& cell, Parts& parts) {
    std::array<std::uint8_t, std::size_t(kGlyphSize) * kGlyphSize> ink{};
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) ink[std::size_t(y) * kGlyphSize + std::size_t(x)] = cell.Pixel(x, y);
    LabelParts(ink, kGlyphSize, kGlyphSize, 1, parts);
}

bool InCell(int x, int y) { return x >= 0 && y >= 0 && x < kGlyphSize && y < kGlyphSize; }

}  // namespace

OutlineParts OutlinePartsOf(const ReferenceCell& reference) {
    // Kept by the thread, so that the many outlines of a check allocate once.
    struct Scratch {
        std::vector<std::uint8_t> ink;
        Parts parts;
        std::vector<std::pair<int, int>> tally;  // part, sub-pixels
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<std::uint8_t>& ink = kept.ink;
    Parts& parts = kept.parts;
    ink.resize(reference.coverage.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = IsReferenceInk(reference.coverage[i]);
    LabelParts(ink, reference.width, reference.height, kSmallestReferencePart, parts);
    OutlineParts outline;
    outline.pieces = parts.pieces;
    outline.holes = parts.holes;
    // Each cell pixel the picture reaches, its sub-pixels tallied by part.
    const int firstX = FloorDiv(reference.left, kReferenceScale);
    const int endX = FloorDiv(reference.left + reference.width - 1, kReferenceScale) + 1;
    const int firstY = FloorDiv(reference.top, kReferenceScale);
    const int endY = FloorDiv(reference.top + reference.height - 1, kReferenceScale) + 1;
    std::vector<std::pair<int, int>>& tally = kept.tally;
    for (int cy = firstY; cy < endY; ++cy)
        for (int cx = firstX; cx < endX; ++cx) {
            tally.clear();
            for (int sy = 0; sy < kReferenceScale; ++sy) {
                const int y = cy * kReferenceScale + sy - reference.top;
                if (y < 0 || y >= reference.height) continue;
                for (int sx = 0; sx < kReferenceScale; ++sx) {
                    const int x = cx * kReferenceScale + sx - reference.left;
                    if (x < 0 || x >= reference.width) continue;
                    const int part = parts.label[std::size_t(y) * std::size_t(reference.width) + std::size_t(x)];
                    if (part < 0) continue;
                    auto it = std::find_if(tally.begin(), tally.end(), [&](const auto& t) { return t.first == part; });
                    if (it == tally.end())
                        tally.emplace_back(part, 1);
                    else
                        ++it->second;
                }
            }
            for (const auto& [part, subpixels] : tally)
                outline.covers.push_back(
                    {std::int16_t(cx), std::int16_t(cy), std::int16_t(part), std::int16_t(subpixels)});
        }
    return outline;
}

void MeetCellParts(const GlyphCell& cell, const OutlineParts& outline, CellShift shift, CellPartsMet& met) {
    struct Scratch {
        Parts parts;
    };
    Parts& parts = ThreadScratch<Scratch>().parts;
    CellParts(cell, parts);
    met.pieces = parts.pieces;
    met.holes = parts.holes;
    met.size = parts.size;
    for (std::size_t i = 0; i < met.label.size(); ++i) met.label[i] = std::int16_t(parts.label[i]);
    // The pairs (outline part, cell part) that meet, pieces with pieces and
    // holes with holes.
    met.meetings.clear();
    // Each pair once: the covers name the same pair many times.
    struct Seen {
        std::vector<std::uint8_t> pairs;
    };
    std::vector<std::uint8_t>& seen = ThreadScratch<Seen>().pairs;
    const std::size_t cellParts = parts.size.size();
    seen.assign(std::size_t(outline.pieces + outline.holes) * cellParts, 0);
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.subpixels < kMeetingSubpixels) continue;
        const int x = cover.x + shift.x, y = cover.y + shift.y;
        if (!InCell(x, y)) continue;
        const int cellPart = parts.label[std::size_t(y) * kGlyphSize + std::size_t(x)];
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
    // The outline's ink sub-pixels in each cell pixel it reaches, as a
    // grid from (firstX, firstY); then each shift sums the grid under the
    // cell's ink pixels.
    int firstX = 0, firstY = 0, endX = 0, endY = 0;
    bool any = false;
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.part >= outline.pieces) continue;
        if (!any) firstX = endX = cover.x, firstY = endY = cover.y, any = true;
        firstX = std::min<int>(firstX, cover.x), endX = std::max<int>(endX, cover.x + 1);
        firstY = std::min<int>(firstY, cover.y), endY = std::max<int>(endY, cover.y + 1);
    }
    if (!any) return around;
    const int gridWidth = endX - firstX, gridHeight = endY - firstY;
    struct Scratch {
        std::vector<int> grid;
        std::vector<std::pair<int, int>> inked;
    };
    Scratch& kept = ThreadScratch<Scratch>();
    std::vector<int>& grid = kept.grid;
    grid.assign(std::size_t(gridWidth) * std::size_t(gridHeight), 0);
    for (const OutlineParts::Cover& cover : outline.covers)
        if (cover.part < outline.pieces)
            grid[std::size_t(cover.y - firstY) * std::size_t(gridWidth) + std::size_t(cover.x - firstX)] +=
                cover.subpixels;
    std::vector<std::pair<int, int>>& inked = kept.inked;
    inked.clear();
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (cell.Pixel(x, y)) inked.emplace_back(x, y);

    CellShift best = around;
    long bestOverlap = -1;
    int bestDistance = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const CellShift shift{around.x + dx, around.y + dy};
            long overlap = 0;
            for (const auto& [x, y] : inked) {
                const int gx = x - shift.x - firstX, gy = y - shift.y - firstY;
                if (gx >= 0 && gy >= 0 && gx < gridWidth && gy < gridHeight)
                    overlap += grid[std::size_t(gy) * std::size_t(gridWidth) + std::size_t(gx)];
            }
            const int distance = std::abs(dx) + std::abs(dy);
            if (overlap > bestOverlap || (overlap == bestOverlap && distance < bestDistance)) {
                best = shift;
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
