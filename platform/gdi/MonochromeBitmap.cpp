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

FT_Bitmap ThresholdGreyBitmap(const FT_Bitmap& grey, int threshold, std::vector<unsigned char>& bits) {
    FT_Bitmap mono{};
    mono.pixel_mode = FT_PIXEL_MODE_MONO;
    mono.num_grays = 2;
    if (grey.pixel_mode != FT_PIXEL_MODE_GRAY || grey.buffer == nullptr || grey.num_grays < 2) {
        bits.clear();
        return mono;
    }
    const int rows = int(grey.rows);
    const int width = int(grey.width);
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(grey.pitch));
    const int pitch = (width + 7) / 8;
    bits.assign(std::size_t(pitch) * std::size_t(rows), 0);
    // A level counts as ink when level * 255 >= threshold * (num_grays - 1):
    // the scaled coverage compared without rounding.
    const long top = long(grey.num_grays) - 1;
    for (int y = 0; y < rows; ++y) {
        const std::ptrdiff_t memoryRow = grey.pitch >= 0 ? y : rows - 1 - y;
        const unsigned char* row = grey.buffer + memoryRow * stride;
        unsigned char* out = bits.data() + std::ptrdiff_t(y) * pitch;
        for (int x = 0; x < width; ++x)
            if (long(row[x]) * 255 >= long(threshold) * top)
                out[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
    }
    mono.rows = grey.rows;
    mono.width = grey.width;
    mono.pitch = pitch;
    mono.buffer = bits.empty() ? nullptr : bits.data();
    return mono;
}

}  // namespace typoran::platform
