#pragma once
// The background job that converts the whole list with the dialog's
// options and writes the new font file. It owns a copy of what it needs
// and the handles of the windows it reaches; it reads nothing of the
// dialog object, and answers through messages to those windows.

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>

#include "app/FontOptions.h"
#include "platform/framework/Afx.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

// How the make step raises the dialog above other windows and the job
// lowers it again when it ends: in the z-order only, neither moved, sized
// nor activated.
inline constexpr UINT kTopmostFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

// What the dialog and its job share beyond the windows: whether the dialog
// has gone (the job then stops at its next character and touches no window
// any more) and whether a job still runs (until its last act). Either side
// may outlive the other.
struct JobState {
    std::atomic<bool> abandoned{false};
    std::atomic<bool> running{false};
};

// The ten controls a job disables for its run, in order.
inline constexpr int kJobControlCount = 10;

// What a job is given when it starts.
struct GenerationOrder {
    FontOptions options;  // a copy: the job's own
    HWND dialog = nullptr;
    HWND progress = nullptr;
    HWND canvas = nullptr;
    std::array<HWND, kJobControlCount> controls{};
    std::shared_ptr<JobState> state;
};

// The order of a job of the dialog `dialog` with `options`, sharing `state`.
std::unique_ptr<GenerationOrder> OrderFor(HWND dialog, const FontOptions& options, std::shared_ptr<JobState> state);

// The job thread's procedure; `order` is a GenerationOrder made with new,
// which the job deletes. Ends with exit code 0.
DWORD GenerationJob(void* order);

}  // namespace typoran
