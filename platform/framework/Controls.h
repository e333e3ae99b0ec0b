#pragma once
// The standard controls (buttons, statics, combo boxes, progress bars) and
// the framework's own window class, as children of a dialog or a window.

#include <QRect>
#include <string_view>

#include "platform/framework/WindowHandle.h"

namespace typoran::platform::framework {

// The framework's own window class (CWnd::Create with no class name).
inline constexpr const char* kFrameworkWindowClass = "AfxWnd";
// The class of dialogs.
inline constexpr const char* kDialogClass = "#32770";

// Makes a child window of `parent` with its widget: the control class
// `className` names (WC_BUTTON, WC_STATIC, WC_COMBOBOX, PROGRESS_CLASS,
// without regard to case), or the framework's own class for null. `text`
// is code page 949; `rect` is in pixels of the parent's client area. Shown
// with its parent unless WS_VISIBLE is missing, disabled with
// WS_DISABLED. Null for an unknown class. Window thread.
WindowHandle* CreateChildWindow(const char* className, std::string_view text, DWORD style, DWORD exStyle,
                                const QRect& rect, WindowHandle* parent, int id);

// Puts the automatic radio buttons among `children` into groups: a control
// with WS_GROUP starts a group, and ticking one radio button unticks the
// others of its group. Window thread.
void GroupRadioButtons(QWidget* owner, const std::vector<WindowHandle*>& children);

// The client size kept for other threads (GetDC's surface).
void NoteClientSize(WindowHandle* window, const QSize& size);

}  // namespace typoran::platform::framework
