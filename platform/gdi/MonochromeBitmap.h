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

#include "platform/gdi/Surface.h"

namespace typoran::platform {

// Paints every ink pixel of `bitmap` in `ink`, its top-left pixel at
// (left, top) of `surface`; pixels outside the surface are left out, and
// the bitmap's other pixels leave the surface as it was. A bitmap of any
// other pixel mode paints nothing.
void DrawMonochromeBitmap(const FT_Bitmap& bitmap, int left, int top, COLORREF ink, Surface& surface);

}  // namespace typoran::platform
