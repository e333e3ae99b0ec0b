// The window calls of WinUser.h: each looks its window up, and runs on the
// window thread (waiting there when called from another thread) whenever
// it reads or changes a widget.

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QWindow>
#include <functional>

#include "platform/framework/Controls.h"
#include "platform/framework/Icons.h"
#include "platform/framework/Painting.h"
#include "platform/framework/ProgressBar.h"
#include "platform/framework/Startup.h"
#include "platform/framework/TemplateDialogs.h"
#include "platform/framework/WindowHandle.h"
#include "platform/framework/WindowThread.h"

using namespace typoran::platform::framework;

namespace {

// Runs `work` for a live window on the window thread; `failure` when the
// window is not live or goes first.
LRESULT OnWindowThreadOf(HWND window, LRESULT failure, const std::function<LRESULT(WindowHandle&)>& work) {
    // This first look only saves the trip to the window thread for a window already gone;
    // RunOnWindowThread has to cope with one that goes while the call waits.
    WindowHandle* target = Live(window);
    if (target == nullptr) return failure;
    // An empty result means `work` did not run, and becomes `failure`. `work` may capture the
    // caller's locals by reference because the caller waits here until it is done.
    return RunOnWindowThread(target, [&] { return work(*target); }).value_or(failure);
}

// A top-level window counts with its frame and title bar. A child has no frame, so its corner is
// mapped to the screen and its own size taken.
QRect ScreenRect(const QWidget& widget) {
    if (widget.isWindow()) return widget.frameGeometry();
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// RECT's right and bottom lie one past the last pixel, while QRect::right() is the last pixel
// itself, so the edges are summed from the size: left 10 and width 5 give 15, where right() would
// give 14.
RECT ToRect(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The style word is also read on other threads (IsWindowEnabled, IsWindowVisible, GetWindowLongA),
// so it changes only under the lock, even though the callers here already run on the window
// thread.
void SetStyleBit(WindowHandle& window, DWORD bit, bool on) {
    std::lock_guard lock(WindowsLock());
    if (on)
        window.style |= bit;
    else
        window.style &= ~bit;
}

// Keeps a top-level window above the others, or not. The native window
// takes the hint as it is (on X11 the window manager's "above" state);
// the widget's record is set without re-creating its window, which would
// hide it and end a modal loop.
void StayOnTop(QWidget& widget, bool on) {
    Qt::WindowFlags flags = widget.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    widget.overrideWindowFlags(flags);
    // Null until the widget has a native window; until then only the record is set.
    if (QWindow* native = widget.windowHandle()) native->setFlags(flags);
}

// Puts the window's outer rectangle at `rect`: screen coordinates for a top-level window, the
// parent's client coordinates for a child. MoveWindow and SetWindowPos both end here, on the
// window thread.
void Place(WindowHandle& window, const QRect& rect) {
    QWidget* widget = window.widget;
    if (widget->isWindow()) {
        const QRect frame = widget->frameGeometry();
        const QRect client = widget->geometry();
        widget->move(rect.topLeft());
        // Qt's move() takes the corner of the frame but resize() the size inside it, so the
        // frame's share comes off. With a frame 10 wider and 30 taller than the client area, 400 x
        // 300 asks Qt for 390 x 270.
        const QSize size(rect.width() - (frame.width() - client.width()),
                         rect.height() - (frame.height() - client.height()));
        // Equal limits mean a fixed size, which resize() could not leave; setFixedSize moves both
        // limits along with the size.
        if (widget->minimumSize() == widget->maximumSize())
            widget->setFixedSize(size);
        else
            widget->resize(size);
    } else {
        window.windowClass->Place(window, rect);
    }
    // Notes the size the widget really took, which its limits or its class may have made different
    // from the one in `rect`.
    NoteClientSize(&window, widget->size());
}

// What a message does when no handler of the window took it. The window's class is asked first and
// its answer is final; the switch covers what the class leaves, and an unknown message gives 0.
LRESULT DefaultMessage(WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (window.windowClass && window.windowClass->Message(window, message, wParam, lParam, result)) return result;
    switch (message) {
        case WM_SETTEXT:
            return window.windowClass->SetText(window, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "")
                       ? TRUE
                       : FALSE;
        case WM_GETTEXT:
            return CopyOut(window.windowClass->Text(window), reinterpret_cast<LPSTR>(lParam), int(wParam));
        case WM_GETTEXTLENGTH:
            return LRESULT(window.windowClass->Text(window).size());
        case WM_SETICON: {
            HICON icon = reinterpret_cast<HICON>(lParam);
            // Any wParam other than ICON_BIG lands in the small slot. `slot` is a reference, so
            // the exchange below changes the window itself.
            HICON& slot = wParam == ICON_BIG ? window.bigIcon : window.smallIcon;
            HICON previous = std::exchange(slot, icon);
            if (window.widget && window.widget->isWindow()) {
                // Qt shows one icon per window: the small one if set, else the big one. Clearing
                // the small icon therefore brings the big one back, and only clearing both leaves
                // the window without.
                HICON shown = window.smallIcon != nullptr ? window.smallIcon : window.bigIcon;
                window.widget->setWindowIcon(shown != nullptr ? QIcon(QPixmap::fromImage(ImageOfIcon(shown)))
                                                              : QIcon());
            }
            return reinterpret_cast<LRESULT>(previous);
        }
        case WM_CLOSE:
            // A dialog is not destroyed here: its close becomes a cancel command, which leaves its
            // handlers to decide whether the modal loop ends.
            if (window.kind == WindowKind::Dialog)
                CloseDialog(&window);
            else
                DestroyWindow(&window);
            return 0;
        case WM_SYSCOMMAND:
            // Drops the low four bits before comparing, so 0xF063 still counts as SC_CLOSE
            // (0xF060). Items the program appended to the menu match no case and do nothing here;
            // the window's own handler has to take them.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    // Goes through Deliver and not straight to the WM_CLOSE case, so that the
                    // window's own handler for closing is asked first.
                    Deliver(&window, WM_CLOSE, 0, 0);
                    break;
                case SC_KEYMENU:
                    if (window.widget) OpenSystemMenu(&window, window.widget->mapToGlobal(QPoint(0, 0)));
                    break;
                default:
                    break;
            }
            return 0;
        // The pair runs with no drawing in between, so that BeginPaint can still have the
        // background erased for a window that handles no painting of its own.
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            BeginPaint(&window, &paint);
            EndPaint(&window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            // A dialog's background is Qt's; the framework's own class has
            // no background brush.
            return window.kind == WindowKind::Dialog ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

namespace typoran::platform::framework {

void StartFramework() {
    if (!OnWindowThread()) return;
    StartWindowThread();
    InstallSystemKeys();
    // The comma expression turns the call into the initializer of a static, so the surfaces are
    // installed on the first call only, however often this function runs.
    static const bool installed = (InstallWindowSurfaces(), true);
    (void)installed;
}

}  // namespace typoran::platform::framework

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Progress bar messages are offered here first, still on the calling thread; only a message
    // left unanswered goes on to the window thread.
    if (const auto answered = AnswerProgressBarMessage(window, message, wParam, lParam)) return *answered;
    return OnWindowThreadOf(window, 0, [&](WindowHandle& target) { return Deliver(&target, message, wParam, lParam); });
}

// Goes to DefaultMessage and not to Deliver, so a handler that passes its message on is not called
// again with it.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return OnWindowThreadOf(window, 0,
                            [&](WindowHandle& target) { return DefaultMessage(target, message, wParam, lParam); });
}

BOOL IsWindow(HWND window) { return Live(window) != nullptr; }

BOOL DestroyWindow(HWND window) {
    // As on the platform, only the window's own thread may destroy it.
    if (!OnWindowThread()) return FALSE;
    WindowHandle* target = Live(window);
    if (target == nullptr) return FALSE;
    // Marked dead before the widget is touched: from here on Live() no longer finds the window, so
    // neither a call from another thread nor an event raised by hide() starts new work on it.
    MarkDead(target);
    QWidget* widget = target->widget;
    if (widget == nullptr) return TRUE;
    // deleteLater() waits for the event loop, and without this the window would stay on the screen
    // until then.
    widget->hide();
    // Its widgets may be on the stack of the event being handled.
    if (IsBeingDelivered(target))
        widget->deleteLater();
    else
        delete widget;
    return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        BOOL wasDisabled = FALSE;
        {
            // The block ends the lock before setEnabled, whose events may call back into these
            // functions, and before SetStyleBit, which takes the lock itself.
            std::lock_guard lock(WindowsLock());
            wasDisabled = (target.style & WS_DISABLED) != 0;
        }
        target.widget->setEnabled(enable != FALSE);
        SetStyleBit(target, WS_DISABLED, enable == FALSE);
        return LRESULT(wasDisabled);
    }));
}

// Answered from the recorded style under the lock, without waiting for the window thread. Only the
// window's own bit counts: a control left enabled on a disabled dialog still gives TRUE.
BOOL IsWindowEnabled(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    return IsLiveLocked(known) && !(known->style & WS_DISABLED);
}

// Gives whether the window was marked visible before. Every command except SW_HIDE shows it.
BOOL ShowWindow(HWND window, int command) {
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        BOOL wasVisible = FALSE;
        {
            std::lock_guard lock(WindowsLock());
            wasVisible = (target.style & WS_VISIBLE) != 0;
        }
        target.widget->setVisible(command != SW_HIDE);
        SetStyleBit(target, WS_VISIBLE, command != SW_HIDE);
        return LRESULT(wasVisible);
    }));
}

BOOL IsWindowVisible(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    if (!IsLiveLocked(known)) return FALSE;
    // A window is visible only if its parents are too, up to and including its dialog: a visible
    // button on a hidden dialog gives FALSE. The walk stops at the dialog, so whatever lies above
    // it has no say.
    for (WindowHandle* w = known; w != nullptr; w = w->kind == WindowKind::Dialog ? nullptr : w->parent)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL IsIconic(HWND window) {
    return BOOL(
        OnWindowThreadOf(window, FALSE, [](WindowHandle& target) { return LRESULT(target.widget->isMinimized()); }));
}

HWND GetDlgItem(HWND dialog, int id) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(dialog);
    if (known == nullptr) return nullptr;
    // A live dialog finds only live controls, a dead one any it had. Child dialogs are passed over
    // even if their id matches, and the first of several equal ids wins.
    for (WindowHandle* child : known->children)
        if (child->id == id && child->kind != WindowKind::Dialog && (child->alive || !known->alive)) return child;
    return nullptr;
}

// Needs the window only to be known, not live, so the id can still be read after the window was
// destroyed.
int GetDlgCtrlID(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    return known != nullptr ? known->id : 0;
}

HWND GetParent(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    return known != nullptr ? known->parent : nullptr;
}

// Reads the recorded words that SetStyleBit and SetWindowPos keep up to date. 0 stands for an
// unknown window or index, but can also be a real value.
LONG GetWindowLongA(HWND window, int index) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    if (known == nullptr) return 0;
    switch (index) {
        case GWL_STYLE:
            return LONG(known->style);
        case GWL_EXSTYLE:
            return LONG(known->exStyle);
        case GWL_ID:
            return known->id;
        default:
            return 0;
    }
}

int GetClassNameA(HWND window, LPSTR name, int size) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    return known != nullptr ? CopyOut(known->className, name, size) : 0;
}

// Sent as a message so that the window's own handler can see it. The bare pointer may cross
// threads because the sender waits until the text has been taken.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
    return BOOL(SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextA(HWND window, LPSTR text, int size) {
    // Emptied first, so that a window no longer live leaves an empty string and not the buffer's
    // old contents.
    if (text != nullptr && size > 0) text[0] = '\0';
    return int(SendMessageA(window, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

// Counts bytes without the closing zero: a length of 5 needs a buffer of 6 for GetWindowTextA.
int GetWindowTextLengthA(HWND window) { return int(SendMessageA(window, WM_GETTEXTLENGTH, 0, 0)); }

BOOL GetWindowRect(HWND window, LPRECT rect) {
    if (rect == nullptr) return FALSE;
    // `rect` is written on the window thread while the caller waits, and stays as it was when the
    // call fails.
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        *rect = ToRect(ScreenRect(*target.widget));
        return LRESULT(TRUE);
    }));
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    if (rect == nullptr) return FALSE;
    // Qt's width() and height() leave out the frame, so for a top-level window this is the area
    // inside it.
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        *rect = RECT{0, 0, target.widget->width(), target.widget->height()};
        return LRESULT(TRUE);
    }));
}

// Replaces the point in place. Points outside the window are allowed: with the client area's
// corner at (100, 50), the screen point (90, 60) becomes (-10, 10).
BOOL ScreenToClient(HWND window, LPPOINT point) {
    if (point == nullptr) return FALSE;
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        const QPoint local = target.widget->mapFromGlobal(QPoint(point->x, point->y));
        *point = POINT{local.x(), local.y()};
        return LRESULT(TRUE);
    }));
}

BOOL ClientToScreen(HWND window, LPPOINT point) {
    if (point == nullptr) return FALSE;
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        const QPoint global = target.widget->mapToGlobal(QPoint(point->x, point->y));
        *point = POINT{global.x(), global.y()};
        return LRESULT(TRUE);
    }));
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        Place(target, QRect(x, y, width, height));
        if (repaint) {
            // A PaintedWindow takes the request itself, here for its whole area with erasing; a
            // standard control is repainted by Qt.
            if (PaintedWindow* painted = PaintedWindowOf(&target))
                painted->Invalidate(nullptr, true);
            else
                target.widget->update();
        }
        return LRESULT(TRUE);
    }));
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        QWidget& widget = *target.widget;
        if (!(flags & SWP_NOZORDER)) {
            // The two topmost values count for top-level windows only. A real window passed as
            // `insertAfter` matches neither branch and leaves the order alone.
            if (widget.isWindow() && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
                const bool topmost = insertAfter == HWND_TOPMOST;
                StayOnTop(widget, topmost);
                // Taken after StayOnTop, so no Qt call runs under the lock; it guards the extended
                // style that GetWindowLongA reads on other threads.
                std::lock_guard lock(WindowsLock());
                if (topmost)
                    target.exStyle |= WS_EX_TOPMOST;
                else
                    target.exStyle &= ~WS_EX_TOPMOST;
            } else if (insertAfter == HWND_TOP) {
                widget.raise();
            }
        }
        if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
            // The part to be kept is read in the terms Place expects, the frame for a top-level
            // window; the client size here would shrink the window by its frame on every move.
            const QRect now = widget.isWindow() ? widget.frameGeometry() : widget.geometry();
            const QPoint at = flags & SWP_NOMOVE ? now.topLeft() : QPoint(x, y);
            const QSize size = flags & SWP_NOSIZE ? now.size() : QSize(width, height);
            Place(target, QRect(at, size));
        }
        return LRESULT(TRUE);
    }));
}

BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase) {
    return BOOL(OnWindowThreadOf(window, FALSE, [&](WindowHandle& target) {
        // QRect's two-point form includes its second corner and RECT leaves it out, hence the - 1:
        // {0, 0, 10, 10} becomes corners (0, 0) and (9, 9), still 10 pixels each way.
        const QRect area = rect != nullptr
                               ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                               : target.widget->rect();
        if (PaintedWindow* painted = PaintedWindowOf(&target))
            painted->Invalidate(&area, erase != FALSE);
        else
            target.widget->update(area);
        return LRESULT(TRUE);
    }));
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    // Unlike most calls here this one does not move to the window thread; it gives null anywhere
    // else.
    if (paint == nullptr || !OnWindowThread()) return nullptr;
    WindowHandle* target = Live(window);
    if (target == nullptr || !target->widget) return nullptr;
    if (PaintedWindow* painted = PaintedWindowOf(target)) return painted->BeginPaint(*paint);
    // A standard control paints itself; what is drawn here is not shown.
    *paint = PAINTSTRUCT{};
    // A surface of the widget's size gives the caller a working context to draw on; EndPaint must
    // follow to release it.
    paint->hdc = typoran::platform::CreateContextOver(
        std::make_shared<typoran::platform::Surface>(target->widget->width(), target->widget->height()));
    paint->rcPaint = RECT{0, 0, target->widget->width(), target->widget->height()};
    return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr || !OnWindowThread()) return FALSE;
    WindowHandle* target = Live(window);
    // Makes the same choice as BeginPaint, so that each context goes back to where it came from.
    if (PaintedWindow* painted = PaintedWindowOf(target)) {
        painted->EndPaint(*paint);
    } else {
        ReleaseDC(window, paint->hdc);
    }
    return TRUE;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    return BOOL(OnWindowThreadOf(dialog, FALSE, [&](WindowHandle& target) {
        // A control is refused: only a dialog has a loop to end.
        if (target.kind != WindowKind::Dialog) return LRESULT(FALSE);
        EndDialogWindow(&target, result);
        return LRESULT(TRUE);
    }));
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
    return reinterpret_cast<HMENU>(OnWindowThreadOf(window, 0, [&](WindowHandle& target) {
        return reinterpret_cast<LRESULT>(SystemMenuOf(&target, revert != FALSE));
    }));
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    if (menu == nullptr) return FALSE;
    // A separator's id is stored as 0 whatever was passed, which GetMenuItemID then reports. The
    // text is copied, so the caller's buffer may go afterwards.
    menu->items.push_back(
        MenuItem{flags, flags & MF_SEPARATOR ? 0 : id, text != nullptr ? std::string(text) : std::string()});
    return TRUE;
}

// -1 tells a null menu from an empty one, which gives 0.
int GetMenuItemCount(HMENU menu) { return menu != nullptr ? int(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
    // The range is checked while `position` is still signed; a negative one turned into an index
    // would be huge.
    if (menu == nullptr || position < 0 || position >= int(menu->items.size())) return UINT(-1);
    return UINT(menu->items[std::size_t(position)].id);
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags) {
    if (menu == nullptr) return 0;
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& entry = menu->items[i];
        // By position, separators count like other items. By id they are skipped, since their
        // stored 0 would otherwise match a search for id 0. The first match wins.
        const bool match = flags & MF_BYPOSITION ? i == item : (!(entry.flags & MF_SEPARATOR) && entry.id == item);
        if (!match) continue;
        // Without a buffer the call gives the length of the text, so a caller can size one first,
        // with a byte more for the zero.
        if (text == nullptr) return int(entry.text.size());
        return CopyOut(entry.text, text, size);
    }
    return 0;
}
