/*
 * Measures glyph cells against enlarged outlines or against other cells, by counting pieces and
 * holes, summing coverage and counting differing pixels. An outline is laid on the cell's grid at
 * the reference scale, cut into ink and background by a threshold, and counted;
 * MeasureOutlineInCell does this on a cropped area without building the whole reference. The
 * comparison of two sets of cells packs rows into words and tries one shift after another on the
 * whole set. Nothing is kept between calls but two buffers per thread, reused for their storage.
 */
#include "making/Legibility.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

namespace typoran {

namespace {

// A cell as one word of bits a row, bit x for column x.
using CellRows = std::array<std::uint32_t, kGlyphSize>;

CellRows RowsOf(const GlyphCell& cell) {
    CellRows rows{};
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (cell.Pixel(x, y)) rows[std::size_t(y)] |= 1u << x;
    return rows;
}

// A left shift can carry pixels past the last column into the word's higher bits, where they would
// be counted as wrong; the mask drops them. Building it this way needs kGlyphSize below 32.
constexpr std::uint32_t kRowMask = (1u << kGlyphSize) - 1;

std::uint32_t ShiftRow(std::uint32_t row, int dx) { return (dx >= 0 ? row << dx : row >> -dx) & kRowMask; }

}  // namespace

ReferenceCell PlaceOutlineInCell(const platform::CellOutline& outline) {
    ReferenceCell reference;
    reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
    const platform::CoverageBitmap& glyph = outline.glyph;
    // With an ascent of 100 and a glyph top of 90, row 0 falls on cell row 10. A top above the
    // ascent gives a negative row, and the loop skips rows until it is inside the cell.
    const int top = outline.ascent - glyph.top;  // the glyph's row 0, from the cell's top
    for (int y = 0; y < glyph.rows; ++y) {
        const int cellY = top + y;
        if (cellY < 0 || cellY >= kReferenceSide) continue;
        for (int x = 0; x < glyph.width; ++x) {
            const int cellX = glyph.left + x;
            if (cellX < 0 || cellX >= kReferenceSide) continue;
            reference.coverage[std::size_t(cellY) * kReferenceSide + std::size_t(cellX)] =
                glyph.coverage[std::size_t(y) * std::size_t(glyph.width) + std::size_t(x)];
        }
    }
    return reference;
}

OutlineMeasure MeasureOutlineInCell(const platform::CellOutline& outline) {
    const platform::CoverageBitmap& glyph = outline.glyph;
    const int top = outline.ascent - glyph.top;  // the glyph's row 0, from the cell's top
    // The glyph's pixels inside the cell, [x0, x1) x [y0, y1) in the cell.
    const int x0 = std::max(glyph.left, 0), x1 = std::min(glyph.left + glyph.width, kReferenceSide);
    const int y0 = std::max(top, 0), y1 = std::min(top + glyph.rows, kReferenceSide);
    OutlineMeasure measure;
    // A blank glyph, or one wholly outside the cell, leaves an empty range. The untouched measure,
    // with area 0, stands for it, and the sizes below stay positive.
    if (x0 >= x1 || y0 >= y1) return measure;
    // With a pixel of background around, where the cell goes on.
    const int left = std::max(x0 - 1, 0), right = std::min(x1 + 1, kReferenceSide);
    const int upper = std::max(y0 - 1, 0), lower = std::min(y1 + 1, kReferenceSide);
    // Glyph columns [10, 20) become [9, 21), 12 wide. A side already at the cell's edge gains no
    // margin.
    const int width = right - left, height = lower - upper;
    thread_local std::vector<std::uint8_t> ink;
    thread_local std::vector<std::int32_t> scratch;
    // Clears the margin as well as whatever the former glyph on this thread left in the buffer.
    ink.assign(std::size_t(width) * std::size_t(height), 0);
    std::int64_t sum = 0;
    for (int y = y0; y < y1; ++y) {
        // The source row counts from the glyph's own top and the target row from the top of the
        // cropped area, as the two begin at different cell rows.
        const std::uint8_t* from = glyph.coverage.data() + std::size_t(y - top) * std::size_t(glyph.width);
        std::uint8_t* to = ink.data() + std::size_t(y - upper) * std::size_t(width);
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t coverage = from[x - glyph.left];
            // The area takes faint edge pixels at their partial coverage, while the topology sees
            // them only from the ink threshold up.
            sum += coverage;
            to[x - left] = coverage >= kReferenceInkCoverage;
        }
    }
    // A cell pixel is 64 reference pixels: 128 of them at full coverage sum to 32640, which over
    // 255 x 64 = 16320 gives an area of 2.
    measure.area = double(sum) / (255.0 * kReferenceScale * kReferenceScale);
    measure.topology = platform::CountTopology(ink, width, height, kSmallestReferencePart, scratch);
    return measure;
}

platform::PictureTopology CellTopology(const GlyphCell& cell) {
    std::array<std::uint8_t, std::size_t(kGlyphSize) * kGlyphSize> ink{};
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) ink[std::size_t(y) * kGlyphSize + std::size_t(x)] = cell.Pixel(x, y);
    return platform::CountTopology(ink, kGlyphSize, kGlyphSize);
}

platform::PictureTopology ReferenceTopology(const ReferenceCell& reference) {
    std::vector<std::uint8_t> ink(reference.coverage.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = reference.coverage[i] >= kReferenceInkCoverage;
    return platform::CountTopology(ink, kReferenceSide, kReferenceSide, kSmallestReferencePart);
}

double ReferenceArea(const ReferenceCell& reference) {
    std::int64_t sum = 0;
    for (std::uint8_t coverage : reference.coverage) sum += coverage;
    return double(sum) / (255.0 * kReferenceScale * kReferenceScale);
}

GlyphLegibility MeasureLegibility(const GlyphCell& cell, const ReferenceCell& reference) {
    GlyphLegibility legibility;
    legibility.cell = CellTopology(cell);
    legibility.reference = ReferenceTopology(reference);
    const double area = ReferenceArea(reference);
    // 40 ink pixels over an outline area of 32 give 1.25, a cell heavier than its outline. An area
    // of 0 would divide by zero.
    legibility.inkRatio = area > 0 ? cell.InkPixelCount() / area : 0;
    return legibility;
}

BitmapAgreement CompareWithBitmapFont(std::span<const GlyphCell> cells, std::span<const GlyphCell> references,
                                      int maxShift) {
    const std::size_t count = std::min(cells.size(), references.size());
    std::vector<CellRows> made(count), drawn(count);
    BitmapAgreement best;
    for (std::size_t i = 0; i < count; ++i) {
        made[i] = RowsOf(cells[i]);
        drawn[i] = RowsOf(references[i]);
        // Counted once, before the shifts: the reference cells stay in place and the made ones
        // move, so the base of WrongShare is the same at each shift.
        for (std::uint32_t row : drawn[i]) best.referenceInk += std::popcount(row);
    }
    // Any first count is below this start, so the first shift tried is taken. maxShift must be at
    // least 0 for one to be tried.
    std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
    // Smaller shifts first, so that a tie keeps the smaller.
    for (int reach = 0; reach <= maxShift; ++reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                // Keeps the ring at distance `reach`: reach 1 tries the eight shifts around (0,
                // 0), which reach 0 has already tried.
                if (std::max(std::abs(dx), std::abs(dy)) != reach) continue;
                std::int64_t wrong = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    for (int y = 0; y < kGlyphSize; ++y) {
                        const int from = y - dy;
                        // Row y of the moved cell comes from row y - dy. A row from outside the
                        // cell is blank but still compared, so reference ink there counts as
                        // wrong.
                        const std::uint32_t moved =
                            from >= 0 && from < kGlyphSize ? ShiftRow(made[i][std::size_t(from)], dx) : 0;
                        // The exclusive or keeps pixels that are ink in just one of the two,
                        // missing and surplus alike: 0110 against 0011 leaves 0101, two wrong
                        // pixels.
                        wrong += std::popcount(moved ^ drawn[i][std::size_t(y)]);
                    }
                }
                if (wrong < fewest) {
                    fewest = wrong;
                    best.shiftX = dx;
                    best.shiftY = dy;
                }
            }
        }
    }
    best.wrongPixels = count == 0 ? 0 : fewest;
    return best;
}

GlyphCell ShiftedCell(const GlyphCell& cell, int dx, int dy) {
    return GlyphCell::FromPixels([&](int x, int y) {
        // A target pixel looks up its source, hence the minus: with dx = 1, column 1 reads column
        // 0, and column 0 would read column -1 and stays blank.
        const int fromX = x - dx, fromY = y - dy;
        return GlyphCell::Contains(fromX, fromY) && cell.Pixel(fromX, fromY);
    });
}

}  // namespace typoran
