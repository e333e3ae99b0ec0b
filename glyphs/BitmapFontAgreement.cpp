/*
 * Packs each cell into one word a row, so that a row is moved with a bit shift and compared with
 * one XOR and a count of the bits left. Each shift is scored over all the cells together, because
 * a single shift has to serve the whole font.
 */
#include "glyphs/BitmapFontAgreement.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <vector>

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

// The bits of the cell's columns: ink moved right past the last column is masked off, while ink
// moved left drops off the low end.
constexpr std::uint32_t kRowMask = (1u << kGlyphSize) - 1;

std::uint32_t ShiftRow(std::uint32_t row, int dx) { return (dx >= 0 ? row << dx : row >> -dx) & kRowMask; }

}  // namespace

BitmapAgreement CompareWithBitmapFont(std::span<const GlyphCell> cells, std::span<const GlyphCell> references,
                                      int maxShift) {
    // Cells beyond the shorter span are left out.
    const std::size_t count = std::min(cells.size(), references.size());
    std::vector<CellRows> made(count), drawn(count);
    BitmapAgreement best;
    for (std::size_t i = 0; i < count; ++i) {
        made[i] = RowsOf(cells[i]);
        drawn[i] = RowsOf(references[i]);
        for (std::uint32_t row : drawn[i]) best.referenceInk += std::popcount(row);
    }
    std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
    // Smaller shifts first, so that a tie keeps the smaller.
    for (int reach = 0; reach <= maxShift; ++reach) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                // Only the ring at this distance: reach 1 tries eight shifts, as (0, 0) was tried
                // at reach 0.
                if (std::max(std::abs(dx), std::abs(dy)) != reach) continue;
                std::int64_t wrong = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    for (int y = 0; y < kGlyphSize; ++y) {
                        // With dy = 2, reference row 5 meets row 3 of the cell. Rows from outside
                        // the cell are blank, so reference ink there counts as wrong.
                        const int from = y - dy;
                        const std::uint32_t moved =
                            from >= 0 && from < kGlyphSize ? ShiftRow(made[i][std::size_t(from)], dx) : 0;
                        wrong += std::popcount(moved ^ drawn[i][std::size_t(y)]);
                    }
                }
                // Strictly fewer, or a later, larger shift would replace an equal one.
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

// Each target pixel looks back to its source, so what enters at an edge is background.
GlyphCell ShiftedCell(const GlyphCell& cell, int dx, int dy) {
    return GlyphCell::FromPixels([&](int x, int y) {
        const int fromX = x - dx, fromY = y - dy;
        return GlyphCell::Contains(fromX, fromY) && cell.Pixel(fromX, fromY);
    });
}

}  // namespace typoran
