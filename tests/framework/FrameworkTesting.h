#pragma once
// What the framework suites share: the widget behind a window, running
// the window thread's events until something holds, and the language of
// the environment for one test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/Afx.h"
#include "platform/framework/WindowHandle.h"
#include "platform/kernel/CodePage.h"
#include "resources/resource.h"

namespace typoran::testing {

inline QWidget* WidgetOf(HWND window) { return window != nullptr ? window->widget.data() : nullptr; }
inline QWidget* WidgetOf(const CWnd& window) { return WidgetOf(window.m_hWnd); }
inline QWidget* ControlWidget(const CWnd& dialog, int id) { return WidgetOf(::GetDlgItem(dialog.m_hWnd, id)); }

// Handles the window thread's events until `holds`; false if it still does
// not hold after 60 seconds (the test then fails instead of hanging). The
// deadline is in time, not in rounds: on a busy machine a round with no
// event to handle passes in microseconds.
inline bool RunEventsUntil(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (holds()) return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return holds();
}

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
