#pragma once
// A monochrome bitmap placed in cell coordinates: pixel (x, y) of the bitmap
// is the cell's column left + x, row top + y. It may reach outside the cell;
// placing it into a cell keeps only what lies inside.

#include <cstdint>
#include <vector>

#include "fontimage/GlyphCell.h"

namespace typoran::base_image {

struct InkBitmap {
    int left = 0, top = 0;
    int width = 0, height = 0;
    std::vector<std::uint8_t> ink;  // width * height, row by row, 1 = ink

    bool At(int x, int y) const { return ink[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
    bool Empty() const { return width == 0 || height == 0; }

    // The same pixels trimmed to their ink; empty when there is none.
    InkBitmap Cropped() const;
    // Whether every ink pixel lies inside columns left..right, rows top..bottom.
    bool Inside(int leftColumn, int rightColumn, int topRow, int bottomRow) const;
    // The ink that lies inside the cell.
    GlyphCell ToCell() const;
};

}  // namespace typoran::base_image
