#pragma once
// Owners of the desktop's font and device-context handles for kvfont. The
// dialog holds them in the framework's own classes (CFont, CDC); on the
// command line an owner that releases its handle on every path out is the
// C++ way.

#include <memory>

#include "generation/BatchConversion.h"
#include "generation/GlyphRasterizer.h"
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

// The font a conversion draws with, created as the dialog's job creates it.
inline OwnedFont ConversionFont(const BatchConversion& conversion) {
    return OwnedFont(CreateGenerationFont(conversion.faceName, conversion.sizeIndex, conversion.weightIndex));
}

}  // namespace typoran
