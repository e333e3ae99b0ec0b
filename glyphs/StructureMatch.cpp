#include "glyphs/StructureMatch.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <utility>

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

// Labels the pieces of ink (8-connected) and holes (4-connected background
// not reaching the edge) of the `width` x `height` picture `ink`, leaving
// out those of fewer than `smallest` pixels.
void LabelParts(std::span<const std::uint8_t> ink, int width, int height, int smallest, Parts& parts) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    // First every region, numbered as found; then the parts among them.
    thread_local std::vector<std::int32_t> region;
    thread_local std::vector<std::int32_t> stack;
    struct Found {
        int size = 0;
        bool ink = false;
        bool edge = false;
    };
    thread_local std::vector<Found> found;
    region.assign(count, -1);
    found.clear();
    for (std::size_t start = 0; start < count; ++start) {
        if (region[start] >= 0) continue;
        const bool inked = ink[start] != 0;
        const auto index = std::int32_t(found.size());
        Found here{0, inked, false};
        stack.assign(1, std::int32_t(start));
        region[start] = index;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++here.size;
            const int x = at % width, y = at / width;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) here.edge = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if ((dx == 0 && dy == 0) || (!inked && dx != 0 && dy != 0)) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const std::size_t next = std::size_t(ny) * std::size_t(width) + std::size_t(nx);
                    if (region[next] >= 0 || (ink[next] != 0) != inked) continue;
                    region[next] = index;
                    stack.push_back(std::int32_t(next));
                }
        }
        found.push_back(here);
    }
    std::vector<std::int32_t> partOf(found.size(), -1);
    parts.size.clear();
    parts.pieces = parts.holes = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t r = 0; r < found.size(); ++r) {
            const Found& f = found[r];
            const bool wanted = pass == 0 ? f.ink : (!f.ink && !f.edge);
            if (!wanted || f.size < smallest) continue;
            partOf[r] = std::int32_t(parts.size.size());
            parts.size.push_back(f.size);
            (pass == 0 ? parts.pieces : parts.holes) += 1;
        }
    parts.label.resize(count);
    for (std::size_t i = 0; i < count; ++i) parts.label[i] = partOf[std::size_t(region[i])];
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
    std::vector<std::uint8_t> ink(reference.coverage.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = IsReferenceInk(reference.coverage[i]);
    Parts parts;
    LabelParts(ink, reference.width, reference.height, kSmallestReferencePart, parts);
    OutlineParts outline;
    outline.pieces = parts.pieces;
    outline.holes = parts.holes;
    // Each cell pixel the picture reaches, its sub-pixels tallied by part.
    const int firstX = FloorDiv(reference.left, kReferenceScale);
    const int endX = FloorDiv(reference.left + reference.width - 1, kReferenceScale) + 1;
    const int firstY = FloorDiv(reference.top, kReferenceScale);
    const int endY = FloorDiv(reference.top + reference.height - 1, kReferenceScale) + 1;
    std::vector<std::pair<int, int>> tally;  // part, sub-pixels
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

StructureMatch MatchStructure(const GlyphCell& cell, const OutlineParts& outline, CellShift shift) {
    thread_local Parts parts;
    CellParts(cell, parts);
    StructureMatch match;
    match.shift = shift;
    match.outlinePieces = outline.pieces;
    match.outlineHoles = outline.holes;
    match.cellPieces = parts.pieces;
    match.cellHoles = parts.holes;
    // The pairs (outline part, cell part) that meet, pieces with pieces and
    // holes with holes.
    std::vector<std::pair<int, int>> meetings;
    for (const OutlineParts::Cover& cover : outline.covers) {
        if (cover.subpixels < kMeetingSubpixels) continue;
        const int x = cover.x + shift.x, y = cover.y + shift.y;
        if (!InCell(x, y)) continue;
        const int cellPart = parts.label[std::size_t(y) * kGlyphSize + std::size_t(x)];
        if (cellPart < 0) continue;
        const bool outlinePiece = cover.part < outline.pieces, cellPiece = cellPart < parts.pieces;
        if (outlinePiece == cellPiece) meetings.emplace_back(cover.part, cellPart);
    }
    std::sort(meetings.begin(), meetings.end());
    meetings.erase(std::unique(meetings.begin(), meetings.end()), meetings.end());
    std::vector<int> outlineMeets(std::size_t(outline.pieces + outline.holes), 0);
    std::vector<int> cellMeets(parts.size.size(), 0);
    for (const auto& [o, c] : meetings) ++outlineMeets[std::size_t(o)], ++cellMeets[std::size_t(c)];
    for (int o = 0; o < int(outlineMeets.size()); ++o) {
        const bool piece = o < outline.pieces;
        const int meets = outlineMeets[std::size_t(o)];
        if (meets == 0) ++(piece ? match.lostPieces : match.lostHoles);
        if (meets >= 2) ++(piece ? match.splitPieces : match.splitHoles);
    }
    for (int c = 0; c < int(cellMeets.size()); ++c) {
        const bool piece = c < parts.pieces;
        const int meets = cellMeets[std::size_t(c)];
        if (meets == 0) {
            ++(piece ? match.splitPieces : match.splitHoles);
            if (piece && parts.size[std::size_t(c)] <= kLargestSpeck) ++match.specks;
        }
        if (meets >= 2) ++(piece ? match.mergedPieces : match.mergedHoles);
    }
    return match;
}

CellShift BestShift(const GlyphCell& cell, const OutlineParts& outline, CellShift around, int reach) {
    CellShift best = around;
    long bestOverlap = -1;
    int bestDistance = 0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const CellShift shift{around.x + dx, around.y + dy};
            long overlap = 0;
            for (const OutlineParts::Cover& cover : outline.covers) {
                if (cover.part >= outline.pieces) continue;
                const int x = cover.x + shift.x, y = cover.y + shift.y;
                if (InCell(x, y) && cell.Pixel(x, y)) overlap += cover.subpixels;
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
