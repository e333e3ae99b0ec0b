#pragma once
// The progress bar control. Its range, step and position are kept under
// WindowsLock(), and its messages are answered from them on whatever
// thread sends them: a job that steps the bar for each of thousands of
// characters then never waits for the window thread, which only shows the
// position afterwards. A bar bound to a class of the program's own (one
// that may handle the messages itself) is sent its messages as any window.

#include <QWidget>
#include <memory>
#include <optional>

#include "platform/framework/WindowHandle.h"

namespace typoran::platform::framework {

// The bar's widget and class.
QWidget* NewProgressBarWidget(QWidget* parent);
std::unique_ptr<WindowClass> NewProgressBarClass();

// The answer to `message` when it is a progress bar message for a live
// bar that may answer it on this thread (a thread other than the window
// thread); nullopt when the message must go the usual way.
std::optional<LRESULT> AnswerProgressBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace typoran::platform::framework
