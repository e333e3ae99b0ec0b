#pragma once
// Calls from other threads onto the window thread, as a sent message is
// handled: the caller waits while the window thread runs the work between
// two of its events (in whatever event loop it is running, a modal
// dialog's or a message box's included).
//
// Why a waiting caller cannot be stuck when its window goes: a call is
// bound to a window (or to the application, for a message box without an
// owner). It is queued only while that window is live, under
// WindowsLock(); destroying the window marks it dead under the same lock
// and ends every call queued for it, which then returns at once without
// running. So does the end of the application (the QApplication's
// destruction, or exit()), for every call. The window thread never waits
// for another thread here, and the lock is never held while work runs or
// while anyone waits, so the window thread cannot be blocked by a caller.

#include <functional>
#include <optional>

#include "platform/framework/WinUser.h"

namespace typoran::platform::framework {

// Runs `work` on the window thread and gives its result: directly when
// called there, else while the caller waits. nullopt, without running
// `work`, when `target` is not live (null `target`: bound to the
// application only) or stops being live before the window thread gets to
// it, or when the application has ended.
std::optional<LRESULT> RunOnWindowThread(WindowHandle* target, const std::function<LRESULT()>& work);

// Queues `work` for the window thread without waiting; dropped if `target`
// goes first.
void PostToWindowThread(WindowHandle* target, std::function<void()> work);

// Ends, under WindowsLock(), every call queued for `target`.
void CancelCallsLocked(WindowHandle* target);

// Makes the window thread ready to take calls, once the QApplication
// exists; on any thread, and again at every call that needs it.
void StartWindowThread();

}  // namespace typoran::platform::framework
