/*
 * Turns a character's enlarged outline into what one-bit cells are compared with: a coverage
 * picture placed relative to the cell, the topology of its ink and its area in cell pixels. There
 * are two routes to the numbers. One builds a ReferenceCell, cut to the cell or whole, and then
 * counts and sums it; the other measures the glyph's own pixels in a single pass without building
 * that picture. Both end in ReferenceInkTopology, so the size limit for parts is applied in one
 * place.
 */
#include "glyphs/OutlineReference.h"

#include <algorithm>
#include "glyphs/ThreadScratch.h"

namespace typoran {

PictureTopology ReferenceInkTopology(std::span<const std::uint8_t> ink, int width, int height) {
    // Kept by the thread, so that the many counts of a conversion allocate once.
    struct Scratch {
        std::vector<std::int32_t> values;
    };
    std::vector<std::int32_t>& scratch = ThreadScratch<Scratch>().values;
    return CountTopology(ink, width, height, kSmallestReferencePart, scratch);
}

ReferenceCell PlaceOutlineInCell(const CellOutline& outline) {
    ReferenceCell reference;
    reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
    const Coverage& glyph = outline.glyph;
    // Rows grow downwards but glyph.top is measured up from the baseline: with ascent 100 and
    // glyph.top 90, row 0 lands on cell row 10; with glyph.top 105 it lands on -5 and the first
    // five rows are skipped.
    const int top = outline.ascent - glyph.top;  // the glyph's row 0, from the cell's top
    for (int y = 0; y < glyph.rows; ++y) {
        const int cellY = top + y;
        if (cellY < 0 || cellY >= kReferenceSide) continue;
        for (int x = 0; x < glyph.width; ++x) {
            const int cellX = glyph.left + x;
            if (cellX < 0 || cellX >= kReferenceSide) continue;
            reference.coverage[std::size_t(cellY) * kReferenceSide + std::size_t(cellX)] =
                glyph.values[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
        }
    }
    return reference;
}

ReferenceCell PlaceWholeOutline(const CellOutline& outline) {
    const Coverage& glyph = outline.glyph;
    const int top = outline.ascent - glyph.top;  // the glyph's row 0, from the cell's top
    ReferenceCell reference;
    // One pixel up and left makes room for the margin, so glyph pixel (0, 0) sits at (1, 1) of the
    // picture yet keeps its place in the cell. An empty glyph gives a 2 x 2 background picture.
    reference.left = glyph.left - 1;
    reference.top = top - 1;
    reference.width = glyph.width + 2;
    reference.height = glyph.rows + 2;
    reference.coverage.assign(std::size_t(reference.width) * std::size_t(reference.height), 0);
    for (int y = 0; y < glyph.rows; ++y)
        std::copy_n(glyph.values.data() + std::size_t(y) * std::size_t(glyph.width), glyph.width,
                    reference.coverage.data() + std::size_t(y + 1) * std::size_t(reference.width) + 1);
    return reference;
}

PictureTopology ReferenceTopology(const ReferenceCell& reference) {
    std::vector<std::uint8_t> ink(reference.coverage.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = IsReferenceInk(reference.coverage[i]);
    return ReferenceInkTopology(ink, reference.width, reference.height);
}

double ReferenceArea(const ReferenceCell& reference) {
    std::int64_t sum = 0;
    // Only the overlap with the cell is summed, since a whole outline may reach past it: with left
    // -3 and width 20, columns 0 to 16 are read, starting at row[3].
    const int x0 = std::max(reference.left, 0), x1 = std::min(reference.left + reference.width, kReferenceSide);
    const int y0 = std::max(reference.top, 0), y1 = std::min(reference.top + reference.height, kReferenceSide);
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row =
            reference.coverage.data() + std::size_t(y - reference.top) * std::size_t(reference.width);
        // A row's sum fits 32 bits: it is at most 255 x kReferenceSide.
        std::uint32_t rowSum = 0;
        for (int x = x0; x < x1; ++x) rowSum += row[x - reference.left];
        sum += rowSum;
    }
    // A fully covered 8 x 8 block sums to 64 x 255 = 16320, which gives exactly 1.
    return double(sum) / (255.0 * kReferenceScale * kReferenceScale);
}

OutlineMeasure MeasureOutlineInCell(const CellOutline& outline) {
    const Coverage& glyph = outline.glyph;
    const int top = outline.ascent - glyph.top;  // the glyph's row 0, from the cell's top
    // The glyph's pixels inside the cell, [x0, x1) x [y0, y1) in the cell.
    const int x0 = std::max(glyph.left, 0), x1 = std::min(glyph.left + glyph.width, kReferenceSide);
    const int y0 = std::max(top, 0), y1 = std::min(top + glyph.rows, kReferenceSide);
    OutlineMeasure measure;
    if (x0 >= x1 || y0 >= y1) return measure;
    // With a pixel of background around, where the cell goes on.
    const int left = std::max(x0 - 1, 0), right = std::min(x1 + 1, kReferenceSide);
    const int upper = std::max(y0 - 1, 0), lower = std::min(y1 + 1, kReferenceSide);
    const int width = right - left, height = lower - upper;
    struct Ink {
        std::vector<std::uint8_t> values;
    };
    std::vector<std::uint8_t>& ink = ThreadScratch<Ink>().values;
    // The reused buffer still holds an earlier glyph's ink, and the margin is not written below,
    // so everything is cleared first.
    ink.assign(std::size_t(width) * std::size_t(height), 0);
    std::int64_t sum = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* from = glyph.values.data() + std::size_t(y - top) * std::size_t(glyph.width);
        std::uint8_t* to = ink.data() + std::size_t(y - upper) * std::size_t(width);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t coverage = from[x - glyph.left];
            // Faint pixels count towards the area though not as ink: coverage 100 adds 100 here
            // and stores 0 below.
            sum += coverage;
            to[x - left] = IsReferenceInk(coverage);
        }
    }
    measure.area = double(sum) / (255.0 * kReferenceScale * kReferenceScale);
    measure.topology = ReferenceInkTopology(ink, width, height);
    return measure;
}

}  // namespace typoran
