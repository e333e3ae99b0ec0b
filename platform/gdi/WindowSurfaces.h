#pragma once
// How GetDC and ReleaseDC on a window reach the window framework, which
// lies above this layer: the framework installs these hooks at its start.

#include <functional>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"

namespace typoran::platform {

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

}  // namespace typoran::platform
