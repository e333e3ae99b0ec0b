#include "platform/framework/Painting.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <chrono>

#include "platform/framework/Controls.h"
#include "platform/framework/WindowThread.h"
#include "platform/gdi/WindowSurfaces.h"

namespace typoran::platform::framework {

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

class FrameworkWindowWidget final : public QWidget, public PaintedWindow {
public:
    FrameworkWindowWidget(WindowHandle* window, QWidget* parent) : QWidget(parent), PaintedWindow(window, true) {
        // The surface covers every pixel: Qt need not clear first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QWidget& widget() override { return *this; }

protected:
    void paintEvent(QPaintEvent* event) override { Paint(*event); }
    void resizeEvent(QResizeEvent*) override {
        NoteClientSize(handle(), size());
        Invalidate(nullptr, true);
    }
    void showEvent(QShowEvent*) override { Invalidate(nullptr, true); }
};

// The rectangle around the pixels of `surface` that are not white.
QRect DrawnArea(const Surface& surface) {
    const RECT drawn = surface.DrawnBounds();
    return drawn.right <= drawn.left ? QRect()
                                     : QRect(QPoint(drawn.left, drawn.top), QPoint(drawn.right - 1, drawn.bottom - 1));
}

// A window shows what is drawn on it at most this often: a job draws a
// character every 2 ms, and showing each one would keep the window thread
// busy with painting that nobody can see.
constexpr auto kShowInterval = std::chrono::milliseconds(16);

void ShowPendingDrawing(WindowHandle* window);

// On the window thread: shows the pending drawing now, or once the
// interval since the last one has passed.
void ScheduleShow(WindowHandle* window) {
    const auto since = std::chrono::steady_clock::now() - window->lastShown;
    QWidget* widget = window->widget;
    if (since >= kShowInterval || widget == nullptr) {
        ShowPendingDrawing(window);
        return;
    }
    QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(kShowInterval - since) +
                           std::chrono::milliseconds(1),
                       widget, [window] { ShowPendingDrawing(window); });
}

void ShowPendingDrawing(WindowHandle* window) {
    window->lastShown = std::chrono::steady_clock::now();
    std::shared_ptr<Surface> drawn;
    {
        std::lock_guard lock(WindowsLock());
        drawn = std::move(window->pendingDrawing);
    }
    if (!drawn) return;
    if (PaintedWindow* painted = PaintedWindowOf(window)) painted->ShowDrawing(*drawn);
    // The surface serves the next GetDC of the window, white again: a job
    // that draws thousands of characters then allocates no surfaces.
    drawn->ClearDrawn();
    std::lock_guard lock(WindowsLock());
    if (IsLiveLocked(window) && window->spareSurface == nullptr && drawn->width() == window->clientSize.cx &&
        drawn->height() == window->clientSize.cy)
        window->spareSurface = std::move(drawn);
}

}  // namespace

QImage ImageOf(const Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < surface.width(); ++x) {
            const COLORREF colour = surface.Pixel(x, y);
            row[x] = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
        }
    }
    return image;
}

PaintedWindow* PaintedWindowOf(WindowHandle* window) {
    return window == nullptr ? nullptr : dynamic_cast<PaintedWindow*>(window->widget.data());
}

QWidget* NewFrameworkWindowWidget(WindowHandle* window, QWidget* parent) {
    return new FrameworkWindowWidget(window, parent);
}

std::shared_ptr<Surface> PaintedWindow::PaintSurface() {
    QWidget& self = widget();
    if (!ownSurface_) return std::make_shared<Surface>(self.width(), self.height());
    if (!surface_ || surface_->width() != self.width() || surface_->height() != self.height())
        surface_ = std::make_shared<Surface>(self.width(), self.height());
    return surface_;
}

void PaintedWindow::Paint(const QPaintEvent& event) {
    // Qt also repaints a window when something over or under it repaints;
    // that shows the pixels the window has, as the platform's screen
    // keeps them, without asking the window to paint again.
    if (invalid_) {
        invalid_ = false;
        painting_ = true;
        paintBegun_ = false;
        paintRect_ = event.rect();
        Deliver(window_, WM_PAINT, 0, 0);
        // A handler that never began painting still validates the area.
        if (!paintBegun_) {
            PAINTSTRUCT paint{};
            BeginPaint(paint);
            EndPaint(paint);
        }
        painting_ = false;
    }
    QPainter painter(&widget());
    if (ownSurface_ && surface_) painter.drawImage(0, 0, ImageOf(*surface_));
    if (!drawn_.isNull()) painter.drawImage(drawnAt_.topLeft(), drawn_);
}

void PaintedWindow::Invalidate(const QRect* rect, bool erase) {
    QWidget& self = widget();
    const QRect area = rect != nullptr ? *rect : self.rect();
    invalid_ = true;
    erase_ = erase_ || erase;
    if (!drawn_.isNull() && area.intersects(drawnAt_)) {
        // The repaint takes in what a GetDC drawing showed there.
        QPainter clear(&drawn_);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.fillRect(area.translated(-drawnAt_.topLeft()), Qt::transparent);
    }
    self.update(area);
}

void PaintedWindow::ShowDrawing(const Surface& drawn) {
    const QRect area = DrawnArea(drawn);
    if (area.isEmpty()) return;
    const QRect previous = drawnAt_;
    drawn_ = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < area.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(drawn_.scanLine(y));
        const COLORREF* pixels = drawn.Row(area.top() + y) + area.left();
        for (int x = 0; x < area.width(); ++x)
            row[x] = qRgb(GetRValue(pixels[x]), GetGValue(pixels[x]), GetBValue(pixels[x]));
    }
    drawnAt_ = area;
    widget().update(previous.united(area));
}

HDC PaintedWindow::BeginPaint(PAINTSTRUCT& paint) {
    paintBegun_ = true;
    HDC context = CreateContextOver(PaintSurface());
    paint.hdc = context;
    paint.rcPaint = painting_
                        ? RECT{paintRect_.left(), paintRect_.top(), paintRect_.right() + 1, paintRect_.bottom() + 1}
                        : RECT{0, 0, widget().width(), widget().height()};
    paint.fErase = FALSE;
    if (erase_) {
        erase_ = false;
        paint.fErase = Deliver(window_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0) == 0;
    }
    return context;
}

void PaintedWindow::EndPaint(const PAINTSTRUCT& paint) {
    ReleaseDC(window_, paint.hdc);
    // Painting outside a repaint shows at the next one.
    if (!painting_ && ownSurface_) widget().update();
}

void InstallWindowSurfaces() {
    SetWindowSurfaceProvider([](HWND window) -> std::shared_ptr<Surface> {
        std::lock_guard lock(WindowsLock());
        WindowHandle* known = KnownLocked(window);
        if (!IsLiveLocked(known)) return nullptr;
        if (known->spareSurface && known->spareSurface->width() == known->clientSize.cx &&
            known->spareSurface->height() == known->clientSize.cy)
            return std::move(known->spareSurface);
        return std::make_shared<Surface>(known->clientSize.cx, known->clientSize.cy);
    });
    // Called on the thread that draws; the window thread shows the drawing
    // later. Only the latest drawing not shown yet is kept, so a fast
    // drawer never queues more than one.
    SetWindowSurfaceReceiver([](HWND window, std::shared_ptr<Surface> drawn) {
        WindowHandle* target = nullptr;
        {
            std::lock_guard lock(WindowsLock());
            target = KnownLocked(window);
            if (!IsLiveLocked(target)) return;
            const bool queued = target->pendingDrawing != nullptr;
            std::swap(target->pendingDrawing, drawn);
            if (queued) {
                // The drawing it replaces is never shown: it serves again.
                drawn->ClearDrawn();
                if (target->spareSurface == nullptr) target->spareSurface = std::move(drawn);
                return;
            }
        }
        PostToWindowThread(target, [target] { ScheduleShow(target); });
    });
}

}  // namespace typoran::platform::framework
