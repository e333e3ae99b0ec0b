#pragma once
// Owners of the desktop's font and device-context handles for the core. The
// dialog holds them in the framework's own classes (CFont, CDC); outside
// the window framework an owner that releases its handle on every path out is the
// C++ way.

#include <memory>

#include "generation/GlyphStyle.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace typoran {

struct FontDeleter {
    void operator()(HFONT font) const { DeleteObject(font); }
};
// An HFONT deleted when its owner goes.
using OwnedFont = std::unique_ptr<GdiFont, FontDeleter>;

struct SurfaceContextReleaser {
    void operator()(HDC context) const { ReleaseDC(nullptr, context); }
};
// A device context of a surface of its own (platform::CreateSurfaceDC),
// released when its owner goes.
using OwnedSurfaceContext = std::unique_ptr<DeviceContext, SurfaceContextReleaser>;

// The font `style` draws its face with (CreateGlyphFont).
inline OwnedFont StyleFont(const GlyphStyle& style) { return OwnedFont(CreateGlyphFont(style.faceName, style)); }

}  // namespace typoran
