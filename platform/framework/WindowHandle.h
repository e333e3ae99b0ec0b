#pragma once
// What stands behind a window handle, and the table of all windows.
//
// A handle is made with its window and is never freed: once the window has
// gone it stays as a dead handle, so that a thread still holding it (a job
// that outlives its dialog) meets a window that refuses every call instead
// of freed memory or a new window at the same address. Every call looks a
// handle up in the table before using it.
//
// The fields under WindowsLock() may be read by any thread; the others
// belong to the window thread.

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/framework/WinUser.h"
#include "platform/gdi/Surface.h"

class CWnd;

namespace typoran::platform::framework {

enum class WindowKind {
    Dialog,
    FrameworkWindow,  // CWnd::Create with no class: painted through its messages
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Label,
    OwnerDrawStatic,
    ComboBox,
    ProgressBar,
};

// The class-specific part of a window: its messages and its text.
class WindowClass {
public:
    virtual ~WindowClass() = default;
    // The class's handling of `message`; false when the class has none.
    virtual bool Message(WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The window text, code page 949.
    virtual std::string Text(const WindowHandle& window) const;
    virtual bool SetText(WindowHandle& window, std::string_view text);
    // Puts the widget at `rect` (pixels, the parent's client coordinates).
    virtual void Place(WindowHandle& window, const QRect& rect);
};

}  // namespace typoran::platform::framework

struct MenuItem {
    UINT flags;
    UINT_PTR id;
    std::string text;  // code page 949
};

struct MenuObject {
    std::vector<MenuItem> items;
};

// A progress bar's range, step and position (ProgressBar.h).
struct ProgressBarState {
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int step = 10;
};

struct WindowHandle {
    using Kind = typoran::platform::framework::WindowKind;

    // Fixed when the window is made.
    Kind kind = Kind::FrameworkWindow;
    const char* className = "";
    int id = 0;
    WindowHandle* parent = nullptr;

    // Under WindowsLock().
    bool alive = true;
    DWORD style = 0;
    DWORD exStyle = 0;
    CWnd* wrapper = nullptr;                      // the framework object bound to the window
    const std::type_info* wrapperType = nullptr;  // its class, taken when it was bound
    std::unique_ptr<CWnd> plainWrapper;           // FromHandle's object while none is bound
    std::vector<WindowHandle*> children;          // in the order they were made (template order)
    SIZE clientSize{0, 0};
    std::shared_ptr<typoran::platform::Surface> pendingDrawing;  // drawn through GetDC, not shown yet
    std::shared_ptr<typoran::platform::Surface> spareSurface;    // shown and white again, for the next GetDC
    std::chrono::steady_clock::time_point lastShown{};           // window thread only
    ProgressBarState progress;                                   // a progress bar's
    bool progressShowPending = false;                            // its widget is to show `progress`

    // Window thread only.
    QPointer<QWidget> widget;
    std::unique_ptr<typoran::platform::framework::WindowClass> windowClass;
    std::string text;  // the window text, code page 949
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::unique_ptr<MenuObject> systemMenu;  // made on first use
    bool modalLoop = false;                  // its modal loop runs
    bool endRequested = false;               // EndDialog came (perhaps before the loop)
    INT_PTR dialogResult = 0;
};

namespace typoran::platform::framework {

// Guards the table, the fields above that say so and the calls waiting for
// the window thread. Held only for bookkeeping: never while a handler, Qt
// or a wait runs.
std::mutex& WindowsLock();

// Makes a live handle and enters it in the table (and in its parent's
// children). Window thread.
WindowHandle* NewWindowHandle(WindowKind kind, const char* className, int id, WindowHandle* parent, DWORD style,
                              DWORD exStyle);
// The handle when `window` is one of the table, live or dead; null for
// anything else. Under WindowsLock().
WindowHandle* KnownLocked(HWND window);
// The handle when it is live; null otherwise.
WindowHandle* Live(HWND window);
bool IsLiveLocked(const WindowHandle* window);
// Marks the window and all its descendants dead and cancels the calls
// that wait for any of them. Window thread.
void MarkDead(WindowHandle* window);

// The window thread: the thread of the QApplication.
bool OnWindowThread();

// Code page 949 text to and from Qt's.
QString FromCodePage(std::string_view text);
std::string ToCodePage(const QString& text);

// Copies `text` into a caller's buffer of `size` bytes as GetWindowTextA
// does; gives the bytes copied.
int CopyOut(std::string_view text, LPSTR buffer, int size);

// Delivers a message on the window thread: the bound framework object's
// window procedure, else the class default. The message is "current"
// (CWnd::Default) while it runs.
LRESULT Deliver(WindowHandle* window, UINT message, WPARAM wParam, LPARAM lParam);
// The message being delivered now on this thread, if any.
struct CurrentMessage {
    WindowHandle* window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
const CurrentMessage* CurrentMessageOfThread();
// Whether a message for `window` or one of its descendants is being
// delivered on this thread (its widgets may be on the stack).
bool IsBeingDelivered(const WindowHandle* window);

// A control tells its parent: WM_COMMAND with its id and `code`.
void NotifyParent(WindowHandle* control, WORD code);

}  // namespace typoran::platform::framework
