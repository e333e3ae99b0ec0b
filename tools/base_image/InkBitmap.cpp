/*
 * Trims a placed bitmap to its ink, tests it against bounds and copies it into a cell. Trimming
 * shifts left and top by the blank margin it removes, so the ink keeps its place in the cell.
 */
#include "tools/base_image/InkBitmap.h"

namespace typoran::base_image {

InkBitmap InkBitmap::Cropped() const {
    // The bounds start inverted, so the first ink pixel sets all four, and maxX stays -1 when
    // there is none. With left 3 and ink in columns 2 to 4, the result has left 5 and width 3.
    int minX = width, maxX = -1, minY = height, maxY = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y)) {
                if (x < minX) minX = x;
                if (x > maxX) maxX = x;
                if (y < minY) minY = y;
                if (y > maxY) maxY = y;
            }
    InkBitmap cropped;
    if (maxX < 0) return cropped;
    cropped.left = left + minX;
    cropped.top = top + minY;
    cropped.width = maxX - minX + 1;
    cropped.height = maxY - minY + 1;
    cropped.ink.resize(std::size_t(cropped.width) * std::size_t(cropped.height));
    for (int y = 0; y < cropped.height; ++y)
        for (int x = 0; x < cropped.width; ++x)
            cropped.ink[std::size_t(y) * std::size_t(cropped.width) + std::size_t(x)] = At(minX + x, minY + y);
    return cropped;
}

bool InkBitmap::Inside(int leftColumn, int rightColumn, int topRow, int bottomRow) const {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) &&
                (left + x < leftColumn || left + x > rightColumn || top + y < topRow || top + y > bottomRow))
                return false;
    // A bitmap without ink is inside any bounds.
    return true;
}

GlyphCell InkBitmap::ToCell() const {
    GlyphCell cell;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y) && GlyphCell::Contains(left + x, top + y)) cell.SetPixel(left + x, top + y, true);
    return cell;
}

}  // namespace typoran::base_image
