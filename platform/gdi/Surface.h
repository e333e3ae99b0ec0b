#pragma once
// What the stand-in draws into, and its own entry points beyond the
// desktop's calls: contexts over surfaces without a window, and what a font
// really resolved to.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
    // CLR_INVALID outside the surface. Inline: the rasterizer reads every
    // pixel of every glyph through GetPixel.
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
// window surface receiver below. The window framework uses it for a
// window's surface (painting). nullptr for a null surface.
HDC CreateContextOver(std::shared_ptr<Surface> surface);

// The surface a context draws into; nullptr for a context that is not live.
std::shared_ptr<Surface> SurfaceOf(HDC context);

// The window framework's side of GetDC and ReleaseDC on a window. The
// provider gives a fresh white surface of the window's client size (nullptr:
// GetDC fails); the receiver gets that surface back when the context is
// released, to show what was drawn until the window next repaints. Either
// may be empty (no provider: GetDC of a window fails). Both are called on
// the thread that calls GetDC or ReleaseDC, outside any lock of the
// stand-in, so they may wait for the window's own thread.
using WindowSurfaceProvider = std::function<std::shared_ptr<Surface>(HWND window)>;
using WindowSurfaceReceiver = std::function<void(HWND window, std::shared_ptr<Surface> drawn)>;
void SetWindowSurfaceProvider(WindowSurfaceProvider provider);
void SetWindowSurfaceReceiver(WindowSurfaceReceiver receiver);

// What a font handle resolved to.
struct FontResolution {
    std::string requestedFamily;  // the face name asked for, UTF-8
    std::string family;           // the family fontconfig matched, UTF-8
    std::string file;             // its font file
    bool substitute = false;      // no installed family has the requested name
    long faceIndex = 0;           // the face in that file
    bool privateFont = false;     // the face is a private font resource (AddFontResourceExA)
    // A face of bitmap strikes only draws from one strike at the font's
    // height: its pixel height (rows, ascent plus descent) and its ascent;
    // both 0 for an outline face.
    int strikeHeight = 0;
    int strikeAscent = 0;
};
FontResolution ResolutionOf(HFONT font);

// The family name of each face of a font file added with
// AddFontResourceExA, in face order: the name CreateFontA finds it by, in
// code page 949, listed by EnumFontFamiliesA's rule (empty for a face with
// no name code page 949 can hold). Empty when the file is not added.
std::vector<std::string> PrivateFontFamilies(LPCSTR path);

// The family (UTF-8) that draws `codePoint` in `font`: the matched family
// when it has the character, else fontconfig's best fallback for it; empty
// when no installed face has it.
std::string FamilyDrawing(HFONT font, char32_t codePoint);

// Whether the face `font` matched draws `codePoint` itself with some ink:
// it has a glyph for it that is not empty (an outline with contours, a
// bitmap with a set pixel). Fallback faces are not asked.
bool MatchedFaceDrawsInk(HFONT font, char32_t codePoint);

// The family (UTF-8) of fontconfig's best fallback face for `codePoint` in
// `font`, leaving the matched face out even when it has the character (it
// may draw it empty); empty when no other installed face has it.
std::string FallbackFamilyFor(HFONT font, char32_t codePoint);

}  // namespace typoran::platform
