// Command targets, message tables and the window wrapper.

#include <unordered_map>

#include "platform/framework/Afx.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Startup.h"
#include "platform/framework/WindowHandle.h"

using namespace typoran::platform;
using namespace typoran::platform::framework;

namespace typoran::platform {

// Searches the most derived class's table first and then each base, so a derived entry hides a
// base entry for the same message. Within one table the first match wins. Each entry array must
// end with an entry whose invoke is null, since nothing else stops the inner loop.
const MessageTableEntry* FindMessageEntry(const MessageTable* table, UINT message, UINT code, UINT id) {
    for (; table != nullptr; table = table->base != nullptr ? table->base() : nullptr)
        for (const MessageTableEntry* entry = table->entries; entry->invoke != nullptr; ++entry) {
            if (entry->message != message) continue;
            // Only WM_COMMAND looks at code and id. Both are cut to 16 bits because they arrive
            // packed in wParam: a code of -1 in a table and 0xFFFF from HIWORD compare equal.
            if (message == WM_COMMAND && (WORD(entry->code) != WORD(code) || WORD(entry->id) != WORD(id))) continue;
            return entry;
        }
    return nullptr;
}

namespace detail {

// Lends the handler a CDC around the context handle carried in wParam. The CDC lives on this stack
// frame, so a handler must not keep the pointer, and it is detached before it goes out of scope
// because the context is not its own.
LRESULT CallWithContext(CCmdTarget& target, WPARAM wParam, BOOL (*call)(CCmdTarget&, CDC*)) {
    CDC context;
    context.Attach(reinterpret_cast<HDC>(wParam));
    const BOOL result = call(target, &context);
    context.Detach();
    return result;
}

}  // namespace detail
}  // namespace typoran::platform

// --- CCmdTarget ---------------------------------------------------------------

const MessageTable* CCmdTarget::GetThisMessageMap() {
    // The root of every table chain: no base, and only the terminating entry, so a search that
    // gets here ends with null.
    static const MessageTableEntry entries[] = {{0, 0, 0, nullptr}};
    static const MessageTable table{nullptr, entries};
    return &table;
}

const MessageTable* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// TRUE means that an entry was found, whatever its handler returned. The handler is invoked with
// zero parameters, so it cannot learn from them which control sent the command.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    const MessageTableEntry* entry = FindMessageEntry(GetMessageMap(), WM_COMMAND, UINT(code), id);
    if (entry == nullptr) return FALSE;
    entry->invoke(*this, 0, 0);
    return TRUE;
}

// --- CWnd -----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
// These wrap special values that are not in the handle table, so the destructor finds nothing to
// unbind or destroy.
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Destroys the window only when this object is the one bound to it and the window is still live.
// Objects made by FromHandle are never bound this way, so they leave the window alone. Unbinding
// comes first, so messages sent during destruction take the class default and do not reach a
// half-destroyed object.
CWnd::~CWnd() {
    bool destroy = false;
    {
        std::lock_guard lock(WindowsLock());
        WindowHandle* known = KnownLocked(m_hWnd);
        if (known == nullptr || known->wrapper != this) return;
        known->wrapper = nullptr;
        known->wrapperType = nullptr;
        destroy = known->alive;
    }
    // Called after the lock is released, since destroying a window takes the same non-recursive
    // lock to mark it dead.
    if (destroy) ::DestroyWindow(m_hWnd);
}

// Returns the bound object if there is one, else a plain wrapper that is made once and owned by
// the handle, so callers must not delete it. Dead handles still give a wrapper; only a pointer
// outside the table gives null.
CWnd* CWnd::FromHandle(HWND window) {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(window);
    if (known == nullptr) return nullptr;
    if (known->wrapper != nullptr) return known->wrapper;
    if (!known->plainWrapper) {
        // Of the wrapper class of the window's class, so that the usual
        // static_cast<CComboBox*>(GetDlgItem(id)) is sound.
        switch (known->kind) {
            case WindowKind::ComboBox:
                known->plainWrapper = std::make_unique<CComboBox>();
                break;
            case WindowKind::PushButton:
            case WindowKind::CheckBox:
            case WindowKind::RadioButton:
            case WindowKind::GroupBox:
                known->plainWrapper = std::make_unique<CButton>();
                break;
            case WindowKind::ProgressBar:
                known->plainWrapper = std::make_unique<CProgressCtrl>();
                break;
            default:
                known->plainWrapper = std::make_unique<CWnd>();
                break;
        }
        // Only m_hWnd is set, not the handle's wrapper field, so messages keep going to the class
        // default and a later Bind can still take the window.
        known->plainWrapper->m_hWnd = known;
    }
    return known->plainWrapper.get();
}

void CWnd::Bind(HWND window) {
    {
        std::lock_guard lock(WindowsLock());
        window->wrapper = this;
        // typeid sees the dynamic type, so Bind has to run after construction is complete; inside
        // a base constructor it would record the base class.
        window->wrapperType = &typeid(*this);
    }
    m_hWnd = window;
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  CCreateContext*) {
    // Fails if this object already has a window, if the parent is not live, or on any thread but
    // the window thread.
    if (parent == nullptr || IsWindow(m_hWnd)) return FALSE;
    WindowHandle* owner = Live(parent->m_hWnd);
    if (owner == nullptr || !OnWindowThread()) return FALSE;
    StartFramework();
    // RECT holds edges and QRect takes a size: (10, 20, 110, 50) becomes 100 by 30 at (10, 20).
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WindowHandle* window =
        CreateChildWindow(className, windowName != nullptr ? windowName : "", style, 0, area, owner, int(id));
    if (window == nullptr) return FALSE;
    Bind(window);
    return TRUE;
}

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    // An unknown id gives a null handle, which SubclassWindow refuses.
    return parent != nullptr && SubclassWindow(::GetDlgItem(parent->m_hWnd, int(id)));
}

BOOL CWnd::SubclassWindow(HWND window) {
    {
        std::lock_guard lock(WindowsLock());
        WindowHandle* known = KnownLocked(window);
        // Binding the same object again is allowed, but a window bound to another object is
        // refused, so no binding is silently replaced.
        if (!IsLiveLocked(known) || (known->wrapper != nullptr && known->wrapper != this)) return FALSE;
    }
    Bind(window);
    return TRUE;
}

// Lets go of the window without destroying it. With m_hWnd null, the destructor no longer finds a
// window to destroy.
HWND CWnd::Detach() {
    std::lock_guard lock(WindowsLock());
    WindowHandle* known = KnownLocked(m_hWnd);
    if (known != nullptr && known->wrapper == this) {
        known->wrapper = nullptr;
        known->wrapperType = nullptr;
    }
    return std::exchange(m_hWnd, nullptr);
}

void CWnd::GetWindowText(std::string& text) const {
    // The extra byte holds the terminator, which the copied count then leaves out of the result.
    std::string buffer(std::size_t(GetWindowTextLength()) + 1, '\0');
    const int copied = GetWindowText(buffer.data(), int(buffer.size()));
    text.assign(buffer.data(), std::size_t(copied));
}

void CWnd::ScreenToClient(LPRECT rect) const {
    POINT topLeft{rect->left, rect->top}, bottomRight{rect->right, rect->bottom};
    ::ScreenToClient(m_hWnd, &topLeft);
    ::ScreenToClient(m_hWnd, &bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) const {
    ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

// The returned CDC is allocated here and must go back through ReleaseDC, which deletes it.
CDC* CWnd::GetDC() const {
    HDC context = ::GetDC(m_hWnd);
    if (context == nullptr) return nullptr;
    auto* wrapper = new CDC;
    wrapper->Attach(context);
    return wrapper;
}

int CWnd::ReleaseDC(CDC* context) const {
    if (context == nullptr) return 0;
    // Detaching first hands the raw context to the release call and leaves the wrapper empty when
    // it is deleted.
    const int released = ::ReleaseDC(m_hWnd, context->Detach());
    delete context;
    return released;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
    HMENU menu = ::GetSystemMenu(m_hWnd, revert);
    if (menu == nullptr) return nullptr;
    // A menu object lives as long as its window's handle; so does its
    // wrapper.
    static std::mutex* lock = new std::mutex;
    static auto* wrappers = new std::unordered_map<HMENU, CMenu*>;
    std::lock_guard guard(*lock);
    // A reference to the map slot, so the assignment below stores the new wrapper. Later calls for
    // the same menu return the same pointer, which callers must not delete.
    CMenu*& wrapper = (*wrappers)[menu];
    if (wrapper == nullptr) {
        wrapper = new CMenu;
        wrapper->m_hMenu = menu;
    }
    return wrapper;
}

// The direction travels in the exchange object. A class that does not override DoDataExchange
// moves no data.
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// Commands go through OnCommand and OnCmdMsg, where code and id choose the entry; other messages
// are matched by number alone. Whatever finds no handler falls to the class default.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) return 0;
        return DefWindowProc(message, wParam, lParam);
    }
    if (const MessageTableEntry* entry = FindMessageEntry(GetMessageMap(), message, 0, 0))
        return entry->invoke(*this, wParam, lParam);
    return DefWindowProc(message, wParam, lParam);
}

// The low word is the id and the high word the code: 0x00010005 is id 5 with code 1.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) { return OnCmdMsg(LOWORD(wParam), HIWORD(wParam)); }

// Runs the class default for the message now being delivered, and gives 0 if that message is for
// another window or there is none. The entry is copied because the default may deliver more
// messages and move the stack's storage.
LRESULT CWnd::Default() {
    const CurrentMessage* current = CurrentMessageOfThread();
    if (current == nullptr || current->window != m_hWnd) return 0;
    const CurrentMessage message = *current;
    return DefWindowProc(message.message, message.wParam, message.lParam);
}

// These base handlers ignore their arguments and pass on the original message parameters, so a
// derived handler cannot alter the default by calling them with changed values.
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return BOOL(Default()); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

// --- CMenu --------------------------------------------------------------------

int CMenu::GetMenuString(UINT item, std::string& text, UINT flags) const {
    // The null buffer asks for the length alone; the second call fills a buffer one byte larger.
    const int length = ::GetMenuStringA(m_hMenu, item, nullptr, 0, flags);
    std::string buffer(std::size_t(length) + 1, '\0');
    const int copied = ::GetMenuStringA(m_hMenu, item, buffer.data(), int(buffer.size()), flags);
    text.assign(buffer.data(), std::size_t(copied));
    return copied;
}

// --- CComboBox ----------------------------------------------------------------

void CComboBox::GetLBText(int index, std::string& text) const {
    const int length = GetLBTextLen(index);
    // A negative length means there is no such item. It must be caught here, because -1 plus 1
    // would make an empty buffer with no room for the terminator.
    if (length < 0) {
        text.clear();
        return;
    }
    std::string buffer(std::size_t(length) + 1, '\0');
    const int copied = GetLBText(index, buffer.data());
    // A negative result turned into size_t would be a huge count and read far past the buffer, so
    // it is raised to 0.
    text.assign(buffer.data(), std::size_t(std::max(copied, 0)));
}
