/*
 * Fills and clears a surface's pixels while keeping the drawn bounds in step, so that clearing
 * rewrites just the area touched since the last clear.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>

namespace typoran::platform {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kColourBits = 0xFFFFFF;  // a surface keeps 24 bits a pixel

}  // namespace

// The pixel count reads width_ and height_, so both must stay declared before pixels_.
Surface::Surface(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_), kWhite) {}

void Surface::Fill(const RECT& rect, COLORREF colour) {
    // Clipped first, so no coordinate outside the surface is ever formed.
    const int left = std::clamp<LONG>(rect.left, 0, width_);
    const int right = std::clamp<LONG>(rect.right, 0, width_);
    const int top = std::clamp<LONG>(rect.top, 0, height_);
    const int bottom = std::clamp<LONG>(rect.bottom, 0, height_);
    for (int y = top; y < bottom; ++y) {
        auto row = pixels_.begin() + std::ptrdiff_t(y) * width_;
        // An inverted rectangle, say left 8 and right 3, gives the empty range 8 to 8.
        std::fill(row + left, row + std::max(left, right), colour & kColourBits);
    }
    if (left < right && top < bottom) Touch(RECT{left, top, right, bottom});
}

void Surface::ClearDrawn() {
    const RECT drawn = drawn_;
    Fill(drawn, kWhite);
    // Reset last, because Fill marks the area it whitens as drawn.
    drawn_ = RECT{0, 0, 0, 0};
}

}  // namespace typoran::platform
