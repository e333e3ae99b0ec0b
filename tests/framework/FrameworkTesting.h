#pragma once
// What the framework suites share: the widget behind a window, waiting on
// the window thread with a deadline in time, acting as the user inside a
// modal loop, and the language of the environment for one test.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/framework/Afx.h"
#include "platform/framework/WindowHandle.h"
#include "platform/kernel/CodePage.h"
#include "resources/resource.h"
#include "tests/support/Patience.h"

namespace typoran::testing {

inline QWidget* WidgetOf(HWND window) { return window != nullptr ? window->widget.data() : nullptr; }
inline QWidget* WidgetOf(const CWnd& window) { return WidgetOf(window.m_hWnd); }
inline QWidget* ControlWidget(const CWnd& dialog, int id) { return WidgetOf(::GetDlgItem(dialog.m_hWnd, id)); }

using testing_support::kPatience;

// Ends every loop of its own that runs on the window thread, innermost
// first: closes the open popup menus, ends the modal dialogs and message
// boxes (rejected). What waits on them then goes on.
inline void EndModalLoops() {
    for (int loops = 0; loops < 64; ++loops) {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            continue;
        }
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (modal == nullptr) return;
        modal->done(QDialog::Rejected);
    }
}

// A deadline in time for what the test waits for on the window thread.
// Once `patience` has passed, the test fails and `release` runs, once: it
// lets go of what the test waits for (ends a modal loop, destroys the
// window a worker's call waits on, which ends that call), so that the test
// ends instead of hanging. The deadline is seen by Passed() and by a timer
// that fires inside whatever event loop runs then, a modal one's too.
class Deadline {
public:
    explicit Deadline(std::function<void()> release = EndModalLoops, std::chrono::milliseconds patience = kPatience)
        : release_(std::move(release)), patience_(patience), end_(std::chrono::steady_clock::now() + patience) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Expire(); });
        timer_.start(patience);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    // True once the deadline has passed (its release has then run).
    bool Passed() {
        if (!expired_ && std::chrono::steady_clock::now() >= end_) Expire();
        return expired_;
    }

private:
    void Expire() {
        if (std::exchange(expired_, true)) return;
        timer_.stop();
        ADD_FAILURE() << "still waiting after " << patience_.count() << " ms: released what it waited for";
        if (release_) release_();
    }

    std::function<void()> release_;
    std::chrono::milliseconds patience_;
    std::chrono::steady_clock::time_point end_;
    QTimer timer_;
    bool expired_ = false;
};

// Handles the window thread's events until `holds`, for at most
// `patience`; false if it still does not hold then, after the test has
// failed and `release` has run (see Deadline).
inline bool RunEventsUntil(const std::function<bool()>& holds, std::function<void()> release = EndModalLoops,
                           std::chrono::milliseconds patience = kPatience) {
    Deadline deadline(std::move(release), patience);
    while (!holds()) {
        if (deadline.Passed()) return holds();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // What the test waits for may come from another thread without any
        // event: look again soon, without keeping a core busy meanwhile.
        if (!holds()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Acts as the user from inside whatever loop runs on the window thread (a
// modal dialog, a message box or a menu runs its own): `act` is called
// every `interval` until it gives true, that is until it found what it
// looked for and acted. If it has not within `patience`, the test fails and
// the modal loops end (see Deadline).
class User {
public:
    explicit User(std::function<bool()> act, std::chrono::milliseconds interval = std::chrono::milliseconds(1),
                  std::chrono::milliseconds patience = kPatience)
        : act_(std::move(act)), deadline_(EndModalLoops, patience) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (acting_) return;  // `act` runs a loop of its own
            if (deadline_.Passed()) {
                timer_.stop();
                return;
            }
            acting_ = true;
            acted_ = act_();
            acting_ = false;
            if (acted_) timer_.stop();
        });
        timer_.start(interval);
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    bool Acted() const { return acted_; }

private:
    std::function<bool()> act_;
    Deadline deadline_;
    QTimer timer_;
    bool acting_ = false;
    bool acted_ = false;
};

inline void RunPendingEvents() {
    for (int round = 0; round < 5; ++round) QCoreApplication::processEvents();
}

// UTF-8 (as the tests are written) to code page 949 and back.
inline std::string Cp949(const char* utf8) { return platform::Utf8ToCp949(utf8).value(); }
inline std::string Utf8(const std::string& cp949) { return platform::Cp949ToUtf8(cp949).value(); }

inline std::string WindowText(HWND window) {
    std::string text(std::size_t(GetWindowTextLengthA(window)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(window, text.data(), int(text.size()))));
    return Utf8(text);
}

// Sets the language variables for the scope, and puts them back after.
class ScopedLanguage {
public:
    // Each value null: the variable unset.
    ScopedLanguage(const char* lcAll, const char* lcMessages, const char* lang) {
        Set("LC_ALL", lcAll);
        Set("LC_MESSAGES", lcMessages);
        Set("LANG", lang);
    }
    explicit ScopedLanguage(const char* lang) : ScopedLanguage(nullptr, nullptr, lang) {}
    ~ScopedLanguage() {
        for (auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace typoran::testing
