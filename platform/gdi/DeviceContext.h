#pragma once
// The object behind a device context handle: the surface it draws into and
// its drawing state.

#include <memory>

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/Surface.h"

struct DeviceContext {
    enum class Origin {
        OwnSurface,  // CreateSurfaceDC: released with a null window, frees the surface
        Over,        // CreateContextOver: the surface is the caller's
        Window,      // GetDC(window): the surface goes back to the framework
    };

    std::shared_ptr<typoran::platform::Surface> surface;
    Origin origin = Origin::OwnSurface;
    HWND window = nullptr;

    COLORREF textColour = 0;
    COLORREF backgroundColour = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    // Selected objects; a null font means the default font.
    std::shared_ptr<typoran::platform::FontObject> font;
    std::shared_ptr<typoran::platform::BrushObject> brush;
};

namespace typoran::platform {

// The font the context draws with.
const FontObject& SelectedFont(const DeviceContext& context);

}  // namespace typoran::platform
