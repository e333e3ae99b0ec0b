#pragma once
// Small owners and readers for the drawing tests.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/gdi/TextRendering.h"
#include "platform/kernel/CodePage.h"

namespace typoran::testing_support {

inline constexpr COLORREF kWhite = 0xFFFFFF;
inline constexpr COLORREF kBlack = 0;

// A context over a surface of its own, released at the end of the scope.
class SurfaceContext {
public:
    SurfaceContext(int width, int height) : dc_(platform::CreateSurfaceDC(width, height)) {}
    ~SurfaceContext() { ReleaseDC(nullptr, dc_); }
    SurfaceContext(const SurfaceContext&) = delete;
    SurfaceContext& operator=(const SurfaceContext&) = delete;
    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

struct FontArguments {
    std::string face;  // UTF-8
    int height = 24;
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false;
    BYTE charSet = HANGUL_CHARSET;
};

// A font handle, deleted at the end of the scope.
class Font {
public:
    explicit Font(const FontArguments& arguments) {
        const std::string name = platform::Utf8ToCp949(arguments.face).value();
        font_ = CreateFontA(arguments.height, 0, 0, 0, arguments.weight, arguments.italic, arguments.underline,
                            arguments.strikeOut, arguments.charSet, 0, 0, PROOF_QUALITY, 0, name.c_str());
    }
    ~Font() { DeleteObject(font_); }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_ = nullptr;
};

inline std::string Cp949(const std::string& utf8) { return platform::Utf8ToCp949(utf8).value(); }

// Draws `utf8` with `font` selected, putting the previous font back: as the
// desktop draws, or as `rendering` says.
inline BOOL DrawText(HDC dc, HFONT font, int x, int y, const std::string& utf8,
                     const platform::TextRendering* rendering = nullptr) {
    HGDIOBJ previous = SelectObject(dc, font);
    const std::string bytes = Cp949(utf8);
    const BOOL drawn = rendering ? platform::TextOutA(dc, x, y, bytes.data(), int(bytes.size()), *rendering)
                                 : TextOutA(dc, x, y, bytes.data(), int(bytes.size()));
    SelectObject(dc, previous);
    return drawn;
}

// Every pixel of the context's surface, row by row.
inline std::vector<COLORREF> Pixels(HDC dc) {
    const auto surface = platform::SurfaceOf(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x) pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

inline void FillWith(HDC dc, COLORREF colour) {
    const auto surface = platform::SurfaceOf(dc);
    HBRUSH brush = CreateSolidBrush(colour);
    const RECT all{0, 0, surface->width(), surface->height()};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
}

// The rows and columns holding pixels of `colour`, or nullopt without any.
struct Extent {
    int left, top, right, bottom;  // inclusive
};
inline std::optional<Extent> ExtentOf(HDC dc, COLORREF colour) {
    const auto surface = platform::SurfaceOf(dc);
    std::optional<Extent> extent;
    for (int y = 0; y < surface->height(); ++y)
        for (int x = 0; x < surface->width(); ++x) {
            if (GetPixel(dc, x, y) != colour) continue;
            if (!extent) extent = Extent{x, y, x, y};
            extent->left = std::min(extent->left, x);
            extent->right = std::max(extent->right, x);
            extent->top = std::min(extent->top, y);
            extent->bottom = std::max(extent->bottom, y);
        }
    return extent;
}

// Sets an environment variable for the scope, restoring it after.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace typoran::testing_support
