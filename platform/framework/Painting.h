#pragma once
// Painting of the windows whose widgets the framework paints itself: the
// dialogs and the windows of the framework's own class.
//
// A window of the framework's own class keeps its pixels in a surface of
// platform/gdi, which its WM_ERASEBKGND and WM_PAINT handlers draw into
// and which its widget shows. The window paints again when it was
// invalidated (InvalidateRect) or exposed (shown, resized): then WM_PAINT
// is sent, and the first BeginPaint sends WM_ERASEBKGND when the
// invalidation asked for erasing (an exposure always does). Qt's other
// repaints show the pixels the window has.
//
// What is drawn through GetDC on one of these windows is shown over the
// window's own painting until InvalidateRect takes in that area: the part
// of the surface that was drawn on (its pixels that are not white, and the
// rectangle around them) is shown, replacing what the previous GetDC
// drawing showed.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <memory>

#include "platform/framework/WindowHandle.h"
#include "platform/gdi/Surface.h"

class QPaintEvent;

namespace typoran::platform::framework {

class PaintedWindow {
public:
    // `ownSurface`: the window's pixels are its surface (the framework's
    // own class); otherwise Qt paints the window and the surface of a paint
    // is not shown (a dialog).
    PaintedWindow(WindowHandle* window, bool ownSurface) : window_(window), ownSurface_(ownSurface) {}
    virtual ~PaintedWindow() = default;

    WindowHandle* handle() const { return window_; }
    virtual QWidget& widget() = 0;

    // The widget's paintEvent.
    void Paint(const QPaintEvent& event);
    // `rect` null: the whole client area.
    void Invalidate(const QRect* rect, bool erase);
    void ShowDrawing(const Surface& drawn);
    HDC BeginPaint(PAINTSTRUCT& paint);
    void EndPaint(const PAINTSTRUCT& paint);

private:
    std::shared_ptr<Surface> PaintSurface();

    WindowHandle* window_;
    bool ownSurface_;
    std::shared_ptr<Surface> surface_;
    bool invalid_ = false;  // the next paint sends WM_PAINT
    bool erase_ = false;    // its BeginPaint should send WM_ERASEBKGND
    bool painting_ = false;
    bool paintBegun_ = false;
    QRect paintRect_;
    QImage drawn_;  // shown at drawnAt_
    QRect drawnAt_;
};

// The painted window of `window`'s widget; null for the others.
PaintedWindow* PaintedWindowOf(WindowHandle* window);

// The widget of a window of the framework's own class.
QWidget* NewFrameworkWindowWidget(WindowHandle* window, QWidget* parent);

// Gives platform/gdi the surfaces of GetDC on a window and shows what was
// drawn on them once released.
void InstallWindowSurfaces();

// A surface's pixels as an image.
QImage ImageOf(const Surface& surface);

}  // namespace typoran::platform::framework
