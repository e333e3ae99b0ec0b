#include "platform/gdi/MonochromeBitmap.h"

#include <cstdlib>

namespace typoran::platform {

void DrawMonochromeBitmap(const FT_Bitmap& bitmap, int left, int top, COLORREF ink, Surface& surface) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.buffer == nullptr) return;
    const int rows = int(bitmap.rows);
    const int width = int(bitmap.width);
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    for (int y = 0; y < rows; ++y) {
        // Row y from the top: the y-th in memory for a positive pitch, the
        // y-th from the end for a negative one.
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : rows - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        for (int x = 0; x < width; ++x)
            if ((row[x >> 3] >> (7 - (x & 7))) & 1) surface.SetPixel(left + x, top + y, ink);
    }
}

}  // namespace typoran::platform
