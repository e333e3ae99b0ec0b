#pragma once
// The one converter from FreeType's monochrome bitmaps to a surface.
//
// A monochrome bitmap (FT_PIXEL_MODE_MONO) has one bit a pixel: `rows`
// rows of `width` pixels, each row |pitch| bytes long. In a byte the most
// significant bit (value 128) is the left-most of its eight pixels; a set
// bit is ink. A positive pitch means the top row comes first in memory; a
// negative pitch means the bottom row comes first (FreeType's "up" flow).
// Either way, `pitch` is what takes a row pointer one row down.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "platform/gdi/Surface.h"

namespace typoran::platform {

// Paints every ink pixel of `bitmap` in `ink`, its top-left pixel at
// (left, top) of `surface`; pixels outside the surface are left out, and
// the bitmap's other pixels leave the surface as it was. A bitmap of any
// other pixel mode paints nothing.
void DrawMonochromeBitmap(const FT_Bitmap& bitmap, int left, int top, COLORREF ink, Surface& surface);

// The monochrome bitmap of an anti-aliased one, for kvfont's threshold
// rendering (RenderingChoices.h). `grey` is FT_PIXEL_MODE_GRAY: one byte a
// pixel, 0 for no coverage up to num_grays - 1 for full coverage, rows
// ordered by its pitch as above. A pixel is ink when its coverage, scaled
// to 0-255, is at least `threshold` (1-255). The result has the same width
// and rows, top row first (a positive pitch), and its buffer is `bits`,
// which is resized for it: the bitmap is valid while `bits` is unchanged.
// A bitmap of another pixel mode gives an empty monochrome bitmap.
FT_Bitmap ThresholdGreyBitmap(const FT_Bitmap& grey, int threshold, std::vector<unsigned char>& bits);

}  // namespace typoran::platform
