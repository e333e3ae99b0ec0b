#pragma once
// What the stand-in draws into, and its own entry points beyond the
// desktop's calls: contexts over surfaces without a window. The window
// framework's hooks are WindowSurfaces.h; what a font really resolved to is
// FontResolution.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Gdi.h"

namespace typoran::platform {

// A 24-bit surface of width x height pixels, white when made. Used by one
// thread at a time.
class Surface {
public:
    Surface(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // CLR_INVALID outside the surface. Inline: GetPixel is all it does.
    COLORREF Pixel(int x, int y) const {
        return Contains(x, y) ? pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] : CLR_INVALID;
    }
    // Keeps the colour's 24 bits; ignored outside.
    void SetPixel(int x, int y, COLORREF colour) {
        if (!Contains(x, y)) return;
        pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = colour & 0xFFFFFF;
        Touch(RECT{x, y, x + 1, y + 1});
    }
    void Fill(const RECT& rect, COLORREF colour);  // clipped to the surface

    // The pixels of row y (0 <= y < height), width() of them.
    const COLORREF* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    // The same for writing, by a drawing loop that clips by itself and then
    // marks what it wrote with MarkDrawn (a rectangle inside the surface).
    COLORREF* MutableRow(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    void MarkDrawn(const RECT& area) { Touch(area); }
    // The smallest rectangle holding every pixel written since the surface
    // was made or last cleared (right and bottom exclusive); empty when
    // nothing was written.
    RECT DrawnBounds() const { return drawn_; }
    // Makes the drawn pixels white again, so that the surface is as new.
    void ClearDrawn();

private:
    void Touch(const RECT& area) {
        if (drawn_.right <= drawn_.left) {
            drawn_ = area;
            return;
        }
        if (area.left < drawn_.left) drawn_.left = area.left;
        if (area.top < drawn_.top) drawn_.top = area.top;
        if (area.right > drawn_.right) drawn_.right = area.right;
        if (area.bottom > drawn_.bottom) drawn_.bottom = area.bottom;
    }

    int width_, height_;
    std::vector<COLORREF> pixels_;
    RECT drawn_{0, 0, 0, 0};
};

// A context over a fresh white surface of its own, for drawing without a
// window (kvfont, tests). Give it back with ReleaseDC(nullptr, context),
// which frees the surface.
HDC CreateSurfaceDC(int width, int height);

// A context over `surface` (shared with the caller), given back with
// ReleaseDC(window, context) for any window; that release does not call the
// window surface receiver (WindowSurfaces.h). The window framework uses it for a
// window's surface (painting). nullptr for a null surface.
HDC CreateContextOver(std::shared_ptr<Surface> surface);

// The surface a context draws into; nullptr for a context that is not live.
std::shared_ptr<Surface> SurfaceOf(HDC context);

}  // namespace typoran::platform
