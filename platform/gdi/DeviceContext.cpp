// Device contexts: made over surfaces, given back, and their drawing state.

#include "platform/gdi/DeviceContext.h"

#include <mutex>
#include <utility>

#include "platform/gdi/HandleTable.h"
#include "platform/gdi/WindowSurfaces.h"

using namespace typoran::platform;

namespace {

// The live contexts. Only the calls that make, give back or hand out a
// context's surface consult it; the drawing calls take a live context on
// trust, because they are made for every pixel.
class ContextTable {
public:
    static ContextTable& Instance() {
        static ContextTable* table = new ContextTable;  // never destroyed, like the contexts of running threads
        return *table;
    }
    // The handle is the context's own address, read before the move empties `context`.
    HDC Add(std::unique_ptr<DeviceContext> context) {
        HDC handle = context.get();
        contexts_.Add(handle, std::move(context));
        return handle;
    }
    // Copies the shared pointer out, so the caller's surface outlives a later release of the
    // context. It stays null when the callback is not run.
    std::shared_ptr<Surface> SurfaceOf(HDC handle) {
        std::shared_ptr<Surface> surface;
        contexts_.With(handle, [&](const std::unique_ptr<DeviceContext>& context) { surface = context->surface; });
        return surface;
    }
    // Takes the context out when `window` may give it back.
    std::unique_ptr<DeviceContext> Remove(HDC handle, HWND window) {
        // A context from GetDC goes back only with the window it was made for, one with its own
        // surface only with a null window, and one over a caller's surface with whatever window is
        // passed.
        return contexts_.Remove(handle, [window](const std::unique_ptr<DeviceContext>& context) {
            switch (context->origin) {
                case DeviceContext::Origin::Over:
                    return true;
                case DeviceContext::Origin::OwnSurface:
                    return window == nullptr;
                case DeviceContext::Origin::Window:
                    return window == context->window;
            }
            return false;
        });
    }

private:
    HandleTable<HDC, std::unique_ptr<DeviceContext>> contexts_;
};

// The mutex guards both hooks. Callers copy a hook out under it and run the copy after unlocking.
struct WindowHooks {
    std::mutex mutex;
    WindowSurfaceProvider provider;
    WindowSurfaceReceiver receiver;
};

WindowHooks& Hooks() {
    static WindowHooks* hooks = new WindowHooks;  // never destroyed: windows may release contexts at exit
    return *hooks;
}

// Every context is made here, so each starts with the default colours, mode and null font and
// brush, and is in the table before its handle is returned.
HDC MakeContext(std::shared_ptr<Surface> surface, DeviceContext::Origin origin, HWND window) {
    auto context = std::make_unique<DeviceContext>();
    context->surface = std::move(surface);
    context->origin = origin;
    context->window = window;
    return ContextTable::Instance().Add(std::move(context));
}

}  // namespace

namespace typoran::platform {

// The reference borrows from the context, so selecting another font may end its life.
const FontObject& SelectedFont(const DeviceContext& context) { return context.font ? *context.font : *DefaultFont(); }

HDC CreateSurfaceDC(int width, int height) {
    return MakeContext(std::make_shared<Surface>(width, height), DeviceContext::Origin::OwnSurface, nullptr);
}

HDC CreateContextOver(std::shared_ptr<Surface> surface) {
    if (!surface) return nullptr;
    return MakeContext(std::move(surface), DeviceContext::Origin::Over, nullptr);
}

std::shared_ptr<Surface> SurfaceOf(HDC context) { return ContextTable::Instance().SurfaceOf(context); }

void SetWindowSurfaceProvider(WindowSurfaceProvider provider) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().provider = std::move(provider);
}

void SetWindowSurfaceReceiver(WindowSurfaceReceiver receiver) {
    std::lock_guard lock(Hooks().mutex);
    Hooks().receiver = std::move(receiver);
}

}  // namespace typoran::platform

HDC GetDC(HWND window) {
    if (window == nullptr) return nullptr;
    // The provider is called without the lock, so it may itself call GetDC or replace the hooks
    // without deadlocking on the mutex.
    WindowSurfaceProvider provider;
    {
        std::lock_guard lock(Hooks().mutex);
        provider = Hooks().provider;
    }
    if (!provider) return nullptr;
    auto surface = provider(window);
    if (!surface) return nullptr;
    return MakeContext(std::move(surface), DeviceContext::Origin::Window, window);
}

int ReleaseDC(HWND window, HDC context) {
    // The context leaves the table before the receiver runs, so the receiver gets the surface of a
    // context that is no longer listed. The context itself, with its shares of font and brush, is
    // destroyed on return.
    auto released = ContextTable::Instance().Remove(context, window);
    if (!released) return 0;
    if (released->origin == DeviceContext::Origin::Window) {
        WindowSurfaceReceiver receiver;
        {
            std::lock_guard lock(Hooks().mutex);
            receiver = Hooks().receiver;
        }
        if (receiver) receiver(window, std::move(released->surface));
    }
    return 1;
}

HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    if (context == nullptr) return nullptr;
    const auto live = LiveGdiObject(object);
    if (!live) return nullptr;
    if (auto font = std::dynamic_pointer_cast<FontObject>(live)) {
        // A context with no font reports the default font, so the caller has a handle to select
        // back later. It is read before the move below, which drops the context's share of the old
        // font; the returned handle keeps nothing alive.
        HGDIOBJ previous = context->font ? context->font.get() : static_cast<GdiObject*>(DefaultFont().get());
        context->font = std::move(font);
        return previous;
    }
    if (auto brush = std::dynamic_pointer_cast<BrushObject>(live)) {
        // As for fonts, a null brush is reported as the stock white one.
        HGDIOBJ previous = context->brush ? context->brush.get() : GetStockObject(WHITE_BRUSH);
        context->brush = std::move(brush);
        return previous;
    }
    // A live object that is neither font nor brush leaves the context unchanged.
    return nullptr;
}

COLORREF SetTextColor(HDC context, COLORREF colour) {
    if (context == nullptr) return CLR_INVALID;
    // Only the low 24 bits are kept, so 0xFF123456 is stored as 0x123456 and a stored colour can
    // never equal CLR_INVALID. The old colour is returned for restoring.
    return std::exchange(context->textColour, colour & 0xFFFFFF);
}

COLORREF SetBkColor(HDC context, COLORREF colour) {
    if (context == nullptr) return CLR_INVALID;
    return std::exchange(context->backgroundColour, colour & 0xFFFFFF);
}

int SetBkMode(HDC context, int mode) {
    // An unknown mode is refused before the exchange, so the stored mode stays OPAQUE or
    // TRANSPARENT; neither is 0, which leaves 0 free to mean failure.
    if (context == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    return std::exchange(context->backgroundMode, mode);
}
