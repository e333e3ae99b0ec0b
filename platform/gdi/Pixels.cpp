// Reading and writing single pixels, and filling rectangles.

#include "platform/gdi/DeviceContext.h"

using namespace typoran::platform;

COLORREF GetPixel(HDC context, int x, int y) {
    if (context == nullptr) return CLR_INVALID;
    return context->surface->Pixel(x, y);
}

COLORREF SetPixel(HDC context, int x, int y, COLORREF colour) {
    if (context == nullptr || !context->surface->Contains(x, y)) return CLR_INVALID;
    context->surface->SetPixel(x, y, colour);
    // The surface's colour is reported without the top byte: 0x01123456 gives 0x123456.
    return colour & 0xFFFFFF;
}

int FillRect(HDC context, const RECT* rect, HBRUSH brush) {
    if (context == nullptr || rect == nullptr) return 0;
    // The handle is looked up among live objects before its colour is read, so a handle that is no
    // live brush paints nothing and gives 0.
    const auto live = LiveObject<BrushObject>(brush);
    if (!live) return 0;
    context->surface->Fill(*rect, live->colour());
    return 1;
}
