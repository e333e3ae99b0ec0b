/*
 * Keeps the set of window handles and carries messages to them. A handle enters the set and its
 * parent's child list under one lock, and from then on lookups test the pointer against the set
 * before reading the handle. Deliver sends a message to the bound CWnd or else to the class
 * default, recording it on a per-thread stack that CWnd::Default and IsBeingDelivered read.
 * MarkDead turns a whole subtree dead under the same lock that guards queued calls, so no new call
 * can slip in between.
 */
#include "platform/framework/WindowHandle.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "platform/framework/Afx.h"
#include "platform/framework/WindowThread.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/WideText.h"

namespace typoran::platform::framework {

namespace {

// Every handle ever made; never destroyed, like the handles themselves.
std::unordered_set<WindowHandle*>& Table() {
    static auto* table = new std::unordered_set<WindowHandle*>;
    return *table;
}

thread_local std::vector<CurrentMessage> deliveries;

// Recurses while the caller holds the lock, because std::mutex cannot be taken twice by one
// thread. Drawing not yet shown is dropped, and threads waiting on a queued call for the window
// wake up.
void MarkDeadLocked(WindowHandle* window) {
    window->alive = false;
    window->pendingDrawing.reset();
    CancelCallsLocked(window);
    for (WindowHandle* child : window->children) MarkDeadLocked(child);
}

}  // namespace

bool WindowClass::Message(WindowHandle&, UINT, WPARAM, LPARAM, LRESULT&) { return false; }

std::string WindowClass::Text(const WindowHandle& window) const { return window.text; }

bool WindowClass::SetText(WindowHandle& window, std::string_view text) {
    window.text = text;
    return true;
}

void WindowClass::Place(WindowHandle& window, const QRect& rect) {
    // The QPointer reads as null once Qt has deleted the widget, and then nothing is placed.
    if (window.widget) window.widget->setGeometry(rect);
}

std::mutex& WindowsLock() {
    // Never destroyed, since static CWnd objects such as wndTop still lock it in their destructors
    // at exit.
    static auto* lock = new std::mutex;
    return *lock;
}

WindowHandle* NewWindowHandle(WindowKind kind, const char* className, int id, WindowHandle* parent, DWORD style,
                              DWORD exStyle) {
    auto* window = new WindowHandle;
    window->kind = kind;
    window->className = className;
    window->id = id;
    window->parent = parent;
    window->style = style;
    window->exStyle = exStyle;
    std::lock_guard lock(WindowsLock());
    Table().insert(window);
    if (parent != nullptr) parent->children.push_back(window);
    return window;
}

WindowHandle* KnownLocked(HWND window) {
    if (window == nullptr) return nullptr;
    // Compares only the pointer value, so special values such as HWND_TOPMOST are rejected without
    // being dereferenced.
    return Table().count(window) != 0 ? window : nullptr;
}

bool IsLiveLocked(const WindowHandle* window) { return window != nullptr && window->alive; }

WindowHandle* Live(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    return IsLiveLocked(known) ? known : nullptr;
}

void MarkDead(WindowHandle* window) {
    std::lock_guard lock(WindowsLock());
    MarkDeadLocked(window);
}

QString FromCodePage(std::string_view text) {
    const auto units = DecodeToUtf16(CP_ACP, text);
    if (!units) return {};
    return QString::fromUtf16(units->data(), qsizetype(units->size()));
}

std::string ToCodePage(const QString& text) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
    const auto encoded = EncodeFromUtf16(CP_ACP, units, "?");
    return encoded ? encoded->bytes : std::string();
}

int CopyOut(std::string_view text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    // One byte is kept for the terminator: "hello" into a buffer of 4 copies "hel" and returns 3.
    const std::size_t count = std::min(text.size(), std::size_t(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

LRESULT Deliver(WindowHandle* window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wrapper = nullptr;
    {
        std::lock_guard lock(WindowsLock());
        if (!IsLiveLocked(window)) return 0;
        wrapper = window->wrapper;
    }
    // A handler may deliver further messages, so this is a stack: popping makes the outer message
    // current again.
    deliveries.push_back({window, message, wParam, lParam});
    const LRESULT result = wrapper != nullptr ? wrapper->WindowProc(message, wParam, lParam)
                                              : DefWindowProcA(window, message, wParam, lParam);
    deliveries.pop_back();
    return result;
}

// The pointer goes stale when a nested Deliver grows the vector, so copy the entry before
// delivering anything.
const CurrentMessage* CurrentMessageOfThread() { return deliveries.empty() ? nullptr : &deliveries.back(); }

bool IsBeingDelivered(const WindowHandle* window) {
    return std::any_of(deliveries.begin(), deliveries.end(), [window](const CurrentMessage& delivery) {
        for (const WindowHandle* w = delivery.window; w != nullptr; w = w->parent)
            if (w == window) return true;
        return false;
    });
}

void NotifyParent(WindowHandle* control, WORD code) {
    if (control->parent == nullptr) return;
    // The id goes in the low word and the code in the high word, as CWnd::OnCommand splits them.
    Deliver(control->parent, WM_COMMAND, MAKEWPARAM(WORD(control->id), code), reinterpret_cast<LPARAM>(control));
}

}  // namespace typoran::platform::framework
