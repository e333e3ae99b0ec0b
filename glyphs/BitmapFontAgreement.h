#pragma once
// Cells judged against a hand-drawn bitmap font's cells of the same
// characters, at the one shift of every cell that fits best: the legibility
// measure (Legibility.h) for a face of bitmap strikes, which has no outline.

#include <cstdint>
#include <span>

#include "fontimage/GlyphCell.h"

namespace typoran {

struct BitmapAgreement {
    int shiftX = 0;                 // pixels the cells are moved right (negative: left) to fit
    int shiftY = 0;                 // and down
    std::int64_t wrongPixels = 0;   // pixels that differ at that shift, over every cell
    std::int64_t referenceInk = 0;  // ink pixels of the bitmap font's cells
    double WrongShare() const { return referenceInk == 0 ? 0 : double(wrongPixels) / double(referenceInk); }
};

// Compares cells[i] with references[i] (the same number of each) at every
// shift up to `maxShift` pixels each way, pixels moved out of a cell lost;
// gives the shift with the fewest wrong pixels (the smallest shift on a tie).
BitmapAgreement CompareWithBitmapFont(std::span<const GlyphCell> cells, std::span<const GlyphCell> references,
                                      int maxShift = 4);

// `cell` moved `dx` pixels right and `dy` down, what leaves the cell lost.
GlyphCell ShiftedCell(const GlyphCell& cell, int dx, int dy);

}  // namespace typoran
