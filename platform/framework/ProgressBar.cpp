#include "platform/framework/ProgressBar.h"

#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <typeinfo>

#include "platform/framework/Afx.h"
#include "platform/framework/WindowThread.h"

namespace typoran::platform::framework {

namespace {

bool IsProgressBarMessage(UINT message) {
    return message == PBM_SETRANGE || message == PBM_SETPOS || message == PBM_SETSTEP || message == PBM_STEPIT ||
           message == PBM_GETPOS;
}

// A step past the maximum starts the bar over from its minimum, keeping
// what it went past by; so does a step below the minimum.
int Stepped(const ProgressBarState& bar) {
    const int range = bar.maximum - bar.minimum;
    if (range <= 0) return bar.minimum;
    int position = bar.position + bar.step;
    if (position > bar.maximum) position = bar.minimum + (position - bar.maximum) % range;
    if (position < bar.minimum) position = bar.maximum - (bar.minimum - position) % range;
    return position;
}

// Applies a progress bar message to the bar's state; gives its answer.
// Under WindowsLock().
LRESULT ApplyLocked(ProgressBarState& bar, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
        case PBM_SETRANGE:
            result = MAKELRESULT(WORD(bar.minimum), WORD(bar.maximum));
            bar.minimum = LOWORD(std::uintptr_t(lParam));
            bar.maximum = HIWORD(std::uintptr_t(lParam));
            bar.position = std::clamp(bar.position, bar.minimum, std::max(bar.minimum, bar.maximum));
            break;
        case PBM_SETPOS:
            result = bar.position;
            bar.position = std::clamp(int(INT_PTR(wParam)), bar.minimum, std::max(bar.minimum, bar.maximum));
            break;
        case PBM_SETSTEP:
            result = bar.step;
            bar.step = int(INT_PTR(wParam));
            break;
        case PBM_STEPIT:
            result = bar.position;
            bar.position = Stepped(bar);
            break;
        case PBM_GETPOS:
            result = bar.position;
            break;
        default:
            break;
    }
    return result;
}

// How often the widget follows a bar that other threads step: the window
// thread looks again by itself at this interval while the bar changes, so
// that a stepping thread wakes it only once, not for every step.
constexpr auto kFollowInterval = std::chrono::milliseconds(16);

bool operator==(const ProgressBarState& a, const ProgressBarState& b) {
    return a.minimum == b.minimum && a.maximum == b.maximum && a.position == b.position;
}

void ShowState(WindowHandle& window, const ProgressBarState& bar) {
    auto* widget = qobject_cast<QProgressBar*>(window.widget.data());
    if (widget == nullptr) return;
    // An empty range would make Qt's bar a busy indicator.
    if (bar.maximum > bar.minimum) {
        widget->setRange(bar.minimum, bar.maximum);
        widget->setValue(bar.position);
    } else {
        widget->setRange(0, 1);
        widget->setValue(0);
    }
}

// Shows the bar's state, then looks again after the interval as long as
// it changes meanwhile; once it stays, the next step from another thread
// wakes the window thread again. Window thread.
void Follow(WindowHandle* window) {
    ProgressBarState bar;
    {
        std::lock_guard lock(WindowsLock());
        if (!IsLiveLocked(window)) return;
        bar = window->progress;
    }
    ShowState(*window, bar);
    QWidget* widget = window->widget;
    if (widget == nullptr) {
        std::lock_guard lock(WindowsLock());
        window->progressShowPending = false;
        return;
    }
    QTimer::singleShot(kFollowInterval, widget, [window, shown = bar] {
        {
            std::lock_guard lock(WindowsLock());
            if (!IsLiveLocked(window)) return;
            if (window->progress == shown) {
                window->progressShowPending = false;
                return;
            }
        }
        Follow(window);
    });
}

class ProgressBarClass final : public WindowClass {
public:
    bool Message(WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (!IsProgressBarMessage(message)) return false;
        ProgressBarState bar;
        {
            std::lock_guard lock(WindowsLock());
            result = ApplyLocked(window.progress, message, wParam, lParam);
            bar = window.progress;
        }
        // On the window thread the widget shows the change at once.
        if (message != PBM_GETPOS) ShowState(window, bar);
        return true;
    }
};

}  // namespace

QWidget* NewProgressBarWidget(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setTextVisible(false);
    bar->setRange(0, 100);
    bar->setValue(0);
    return bar;
}

std::unique_ptr<WindowClass> NewProgressBarClass() { return std::make_unique<ProgressBarClass>(); }

std::optional<LRESULT> AnswerProgressBarMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsProgressBarMessage(message) || OnWindowThread()) return std::nullopt;
    WindowHandle* target = nullptr;
    LRESULT result = 0;
    {
        std::lock_guard lock(WindowsLock());
        target = KnownLocked(window);
        if (!IsLiveLocked(target)) return std::nullopt;  // the usual way refuses it
        if (target->kind != WindowKind::ProgressBar) return std::nullopt;
        // Only the framework's own objects leave the messages to the class.
        // Their class was taken when they were bound: the object itself
        // belongs to the window thread.
        if (target->wrapper != nullptr &&
            (target->wrapperType == nullptr ||
             (*target->wrapperType != typeid(CProgressCtrl) && *target->wrapperType != typeid(CWnd))))
            return std::nullopt;
        result = ApplyLocked(target->progress, message, wParam, lParam);
        if (message == PBM_GETPOS || target->progressShowPending) return result;
        target->progressShowPending = true;
    }
    PostToWindowThread(target, [target] { Follow(target); });
    return result;
}

}  // namespace typoran::platform::framework
