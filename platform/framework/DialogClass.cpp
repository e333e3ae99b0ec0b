// The dialog class (CDialog) and its data exchange; the windows it is
// built from are TemplateDialogs.h.

#include "platform/framework/Afx.h"
#include "platform/framework/Resources.h"
#include "platform/framework/TemplateDialogs.h"
#include "platform/framework/WindowHandle.h"
#include "platform/kernel/CodePage.h"

using namespace typoran::platform;
using namespace typoran::platform::framework;

// Builds a dialog from its template, runs it, and moves values between its controls and the
// program's variables. DoModal and Create both go through Build, which makes the window and
// delivers WM_INITDIALOG; WindowProc hands that to OnInitDialog, which fills the controls. OK
// reads the controls back through UpdateData before it ends the dialog, while Cancel ends it
// without reading them.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// WM_INITDIALOG's TRUE: the first control with WS_TABSTOP that can take
// the focus takes it.
void FocusFirstTabStop(WindowHandle* dialog) {
    std::vector<WindowHandle*> children;
    {
        // Copied under the lock, so that the lock is not held while styles are read and the focus
        // moves.
        std::lock_guard lock(WindowsLock());
        children = dialog->children;
    }
    for (WindowHandle* child : children) {
        // The control's own state: the dialog itself is not shown yet.
        const DWORD style = DWORD(GetWindowLongA(child, GWL_STYLE));
        // One comparison tests all three bits: visible and tab stop must be set, disabled must be
        // clear.
        if ((style & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP)) != (WS_VISIBLE | WS_TABSTOP)) continue;
        if (child->widget) child->widget->setFocus(Qt::OtherFocusReason);
        return;
    }
}

}  // namespace

BOOL CDialog::Build(bool modal) {
    // A dialog object has at most one live window at a time, so a second Build fails until the
    // first window is gone.
    if (!OnWindowThread() || IsWindow(m_hWnd)) return FALSE;
    const DialogTemplate* dialog = FindDialogTemplate(*AfxGetResourceHandle(), m_nIDTemplate);
    if (dialog == nullptr) return FALSE;
    // Owned by its parent; without one, by the application's main window.
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : AfxGetMainWnd();
    // The main window can be this very dialog, which must not become its own owner.
    WindowHandle* ownerWindow = owner != nullptr && owner != this ? Live(owner->m_hWnd) : nullptr;
    WindowHandle* window = CreateDialogWindow(*dialog, ownerWindow, this);
    if (window == nullptr) return FALSE;
    // With all its controls made, before it shows.
    if (Deliver(window, WM_INITDIALOG, 0, 0) != 0 && IsWindow(window)) FocusFirstTabStop(window);
    // The WM_INITDIALOG handler may already have ended or destroyed the dialog; then it is not
    // shown, yet Build still returns TRUE.
    if (!modal && (dialog->style & WS_VISIBLE) && IsWindow(window) && !window->endRequested) window->widget->show();
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    if (!Build(true)) return -1;
    // Looked up again because the window may have gone during WM_INITDIALOG even though Build
    // succeeded.
    WindowHandle* window = Live(m_hWnd);
    if (window == nullptr) return -1;
    const INT_PTR result = RunModalLoop(window);
    DestroyWindow();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    return Build(false);
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) return OnInitDialog();
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnInitDialog() {
    // These items are sent before UpdateData, so that list entries they add are there when
    // DDX_CBString looks for one to select.
    if (const DialogInitData* init = FindDialogInit(*AfxGetResourceHandle(), m_nIDTemplate)) {
        for (const DialogInitItem& item : init->items) {
            const std::string text = Utf8ToCp949(item.text).value_or(std::string());
            ::SendMessageA(::GetDlgItem(m_hWnd, item.controlId), item.message, 0,
                           reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange leaves the dialog open.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCmdMsg(UINT id, int code) {
    if (CWnd::OnCmdMsg(id, code)) return TRUE;
    // What the dialog's table does not take goes to the application's.
    CWinApp* application = AfxGetApp();
    return application != nullptr && application->OnCmdMsg(id, code);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // The exchange runs again on each UpdateData; a control attached by an earlier pass is left as
    // it is.
    if (IsWindow(control.m_hWnd)) return;
    control.SubclassDlgItem(UINT(id), exchange->m_pDlgWnd);
}

void DDX_CBString(CDataExchange* exchange, int id, std::string& value) {
    HWND combo = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        // One more than the length, for the terminating null: a text of 5 bytes needs a buffer of
        // 6, and assign then keeps the 5 copied.
        std::string text(std::size_t(GetWindowTextLengthA(combo)) + 1, '\0');
        const int copied = GetWindowTextA(combo, text.data(), int(text.size()));
        value.assign(text.data(), std::size_t(copied));
        return;
    }
    // Starting at -1 searches the whole list. A value that no entry begins with is set as the
    // window text instead.
    if (SendMessageA(combo, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(value.c_str())) == CB_ERR)
        SetWindowTextA(combo, value.c_str());
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HWND box = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate)
        value = int(SendMessageA(box, BM_GETCHECK, 0, 0));
    else
        SendMessageA(box, BM_SETCHECK, WPARAM(value), 0);
}
