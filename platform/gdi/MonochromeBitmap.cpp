#include "platform/gdi/MonochromeBitmap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace typoran::platform {

namespace {

// The bit of a bitmap byte that holds pixel i of its eight, the leftmost first.
constexpr unsigned kBitOf[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

}  // namespace

void DrawMonochromeBitmap(const FT_Bitmap& bitmap, int left, int top, COLORREF ink, Surface& surface) {
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || bitmap.buffer == nullptr) return;
    const int rows = int(bitmap.rows);
    const int width = int(bitmap.width);
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    // Clipped once: only the bitmap's rows and columns that land on the
    // surface are visited, in 64-bit arithmetic so that no sum overflows.
    const int firstY = int(std::clamp<long long>(-static_cast<long long>(top), 0, rows));
    const int lastY = int(std::clamp<long long>(static_cast<long long>(surface.height()) - top, 0, rows));
    const int firstX = int(std::clamp<long long>(-static_cast<long long>(left), 0, width));
    const int lastX = int(std::clamp<long long>(static_cast<long long>(surface.width()) - left, 0, width));
    const COLORREF colour = ink & 0xFFFFFF;
    RECT drawn{0, 0, 0, 0};  // the ink pixels' bounds, marked once
    for (int y = firstY; y < lastY; ++y) {
        // Row y from the top: the y-th in memory for a positive pitch, the
        // y-th from the end for a negative one.
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : rows - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        COLORREF* pixels = surface.MutableRow(top + y);
        int first = lastX, last = -1;  // this row's ink, by columns of the bitmap
        // Without a branch on each pixel: ink and paper alternate
        // unpredictably.
        const auto put = [&](int x) {
            const bool ink = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
            pixels[left + x] = ink ? colour : pixels[left + x];
            first = ink && x < first ? x : first;
            last = ink ? x : last;
        };
        int x = firstX;
        for (; x < lastX && (x & 7) != 0; ++x) put(x);
        // Whole bytes, eight pixels at once; a byte without ink is passed over.
        for (; x + 8 <= lastX; x += 8) {
            const unsigned byte = row[x >> 3];
            if (byte == 0) continue;
            COLORREF* eight = pixels + (left + x);
            for (int bit = 0; bit < 8; ++bit) {
                // All ones where the pixel keeps its colour: a blend the
                // compiler does for the eight pixels at once.
                const COLORREF keep = (byte & kBitOf[bit]) == 0 ? ~COLORREF{0} : COLORREF{0};
                eight[bit] = (eight[bit] & keep) | (colour & ~keep);
            }
            first = std::min(first, x + std::countl_zero(static_cast<std::uint8_t>(byte)));
            last = x + 7 - std::countr_zero(byte);
        }
        for (; x < lastX; ++x) put(x);
        if (last < 0) continue;
        if (drawn.right <= drawn.left) {
            drawn = RECT{first, y, last + 1, y + 1};
        } else {
            drawn.left = std::min<LONG>(drawn.left, first);
            drawn.right = std::max<LONG>(drawn.right, last + 1);
            drawn.bottom = y + 1;
        }
    }
    if (drawn.right > drawn.left)
        surface.MarkDrawn(RECT{left + drawn.left, top + drawn.top, left + drawn.right, top + drawn.bottom});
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
