#pragma once
// The window-class framework the application is written for: the one
// application object, windows, modal dialogs built from templates, the
// standard control wrappers, message tables, data exchange, the graphics
// wrappers over platform/gdi, the system menu and the message box.
//
// How an application uses it:
// - One global object of a class derived from CWinApp. The framework's
//   start-up (AfxWinMain, the main() of typoran_platform_framework_main)
//   calls its InitInstance; FALSE ends the program.
// - A dialog class derives from CDialog with its template id, declares
//   its message table (MessageTable.h) and overrides DoDataExchange with
//   DDX_ calls; DoModal builds the dialog from the template, calls
//   OnInitDialog and runs the modal loop until EndDialog.
// - Wrapper members (CComboBox, CButton, CProgressCtrl) hold no window
//   until DDX_Control binds them to their control.
//
// Wrappers are used from the window thread, with the exceptions WinUser.h
// states: their calls from another thread run on the window thread while
// the caller waits, and return at once once the window has gone.

#include <memory>
#include <string>

#include "platform/framework/MessageTable.h"
#include "platform/framework/WinUser.h"
#include "platform/gdi/Gdi.h"

class CWnd;
class CDataExchange;
struct CCreateContext;

// --- Geometry ---------------------------------------------------------------

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(LONG x, LONG y) : POINT{x, y} {}
};

struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(LONG l, LONG t, LONG r, LONG b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// --- Command targets ------------------------------------------------------

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Runs the handler of the command or notification `code` from `id`;
    // FALSE when no entry of the class's table takes it.
    virtual BOOL OnCmdMsg(UINT id, int code);

protected:
    static const typoran::platform::MessageTable* GetThisMessageMap();
    virtual const typoran::platform::MessageTable* GetMessageMap() const;
};

// --- Graphics wrappers over platform/gdi ------------------------------------

// Owns its object: the destructor deletes it.
class CGdiObject {
public:
    HGDIOBJ m_hObject = nullptr;

    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ object);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* buffer) const { return ::GetObjectA(m_hObject, size, buffer); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, LPCSTR faceName);
    BOOL CreateFontIndirect(const LOGFONTA* logicalFont);
    int GetLogFont(LOGFONTA* logicalFont) const { return GetObject(sizeof(LOGFONTA), logicalFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    // A wrapper that does not own `font`, kept by the calling thread.
    static CFont* FromHandle(HFONT font);
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    BOOL CreateSolidBrush(COLORREF colour);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH brush);
};

// A device context. Does not own its context: CPaintDC and CWnd::GetDC
// give theirs back.
class CDC {
public:
    HDC m_hDC = nullptr;

    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    HDC GetSafeHdc() const { return m_hDC; }
    BOOL Attach(HDC context);
    HDC Detach();

    // Give the object selected before, as a wrapper the thread keeps.
    CFont* SelectObject(CFont* font);
    CBrush* SelectObject(CBrush* brush);
    COLORREF SetTextColor(COLORREF colour) { return ::SetTextColor(m_hDC, colour); }
    COLORREF SetBkColor(COLORREF colour) { return ::SetBkColor(m_hDC, colour); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    BOOL TextOut(int x, int y, LPCSTR text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    void FillRect(LPCRECT rect, CBrush* brush) { ::FillRect(m_hDC, rect, brush ? HBRUSH(*brush) : nullptr); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF colour) { return ::SetPixel(m_hDC, x, y, colour); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
};

// The context of one WM_PAINT: BeginPaint when made, EndPaint when gone.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

private:
    HWND window_;
};

// --- Menus --------------------------------------------------------------------

// A wrapper of a menu the window owns (GetSystemMenu).
class CMenu {
public:
    HMENU m_hMenu = nullptr;

    BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
        return ::AppendMenuA(m_hMenu, flags, id, text);
    }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
    int GetMenuString(UINT item, std::string& text, UINT flags) const;
};

// --- Windows --------------------------------------------------------------

class CWnd : public CCmdTarget {
public:
    HWND m_hWnd = nullptr;

    CWnd() = default;
    // Destroys the window it still holds.
    ~CWnd() override;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The framework object of `window`: the one bound to it, else a plain
    // one of the control's wrapper class (CComboBox, CButton,
    // CProgressCtrl) that lives as long as the program. Null for a window
    // that never was.
    static CWnd* FromHandle(HWND window);

    // A child window: class null gives the framework's own window class
    // (no background, painted through WM_ERASEBKGND and WM_PAINT); the
    // standard control classes of WinUser.h give their controls.
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        CCreateContext* context = nullptr);
    virtual BOOL DestroyWindow();
    // Binds this object to the control `id` of `parent`: from now on the
    // control's messages go through this object's message table.
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    BOOL SubclassWindow(HWND window);
    HWND Detach();

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    void SetDlgItemText(int id, LPCSTR text) const { ::SetWindowTextA(::GetDlgItem(m_hWnd, id), text); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    DWORD GetStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return DWORD(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }

    BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int command) const { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }

    void SetWindowText(LPCSTR text) const { ::SetWindowTextA(m_hWnd, text); }
    int GetWindowText(LPSTR text, int size) const { return ::GetWindowTextA(m_hWnd, text, size); }
    void GetWindowText(std::string& text) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }

    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) const {
        ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) const;
    // `insertAfter` is a window or one of wndTop, wndTopMost, wndNoTopMost.
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int width, int height, UINT flags) const {
        return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, width, height, flags);
    }
    static const CWnd wndTop;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;

    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, rect, erase); }
    void Invalidate(BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
    // A context for the client area (platform/gdi's GetDC), wrapped; give
    // it back with ReleaseDC, which also frees the wrapper.
    CDC* GetDC() const;
    int ReleaseDC(CDC* context) const;

    // The window's system menu, owned by the window; null without one.
    CMenu* GetSystemMenu(BOOL revert) const;
    HICON SetIcon(HICON icon, BOOL bigIcon) const {
        return reinterpret_cast<HICON>(
            SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }

    // Data exchange between the controls and the members (DoDataExchange).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The window procedure: the message table first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

protected:
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
    }
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* exchange);
    // The default handling of the message being handled now.
    LRESULT Default();

    afx_msg void OnSysCommand(UINT id, LPARAM position);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* context);
    afx_msg HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()

private:
    explicit CWnd(HWND constant) : m_hWnd(constant) {}
    void Bind(HWND window);
};

// --- Data exchange ----------------------------------------------------------

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;  // TRUE: from the controls to the members
    CWnd* m_pDlgWnd;
    HWND PrepareCtrl(int id) const { return ::GetDlgItem(m_pDlgWnd->m_hWnd, id); }
};

// Binds `control` to the control `id` when it holds no live window yet.
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// From the controls: the combo box's window text (the text of its edit
// field; for a drop-down list, its selected item). To the controls: the
// first item from the top whose text begins with `value`, without regard
// to case, is selected; when none does, `value` becomes the edit field's
// text. `value` is code page 949 text.
void DDX_CBString(CDataExchange* exchange, int id, std::string& value);
// 1 ticked, 0 not (BM_GETCHECK, BM_SETCHECK).
void DDX_Check(CDataExchange* exchange, int id, int& value);

// --- Dialogs ----------------------------------------------------------------

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

    // Builds the dialog from its template in the user's language, owned by
    // the parent (none: the application's main window), calls OnInitDialog,
    // shows it and runs its modal loop until EndDialog; then destroys the
    // window and gives EndDialog's result. -1 when the dialog cannot be
    // made (no such template).
    virtual INT_PTR DoModal();
    // A modeless dialog: built, initialised and shown as DoModal does, but
    // without a loop of its own. DestroyWindow ends it.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    void EndDialog(int result) const { ::EndDialog(m_hWnd, result); }

    // Sends the template's initialisation data to its controls (the items
    // of the lists), then exchanges data towards the controls. TRUE: the
    // first control with WS_TABSTOP gets the focus.
    virtual BOOL OnInitDialog();
    // UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // EndDialog(IDCANCEL). Esc, the close box, Alt+F4 and the system
    // menu's Close all arrive as IDCANCEL.
    virtual void OnCancel();

    BOOL OnCmdMsg(UINT id, int code) override;
    // WM_INITDIALOG runs OnInitDialog.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    DECLARE_MESSAGE_MAP()

private:
    BOOL Build(bool modal);
};

// --- Controls -----------------------------------------------------------------

class CButton : public CWnd {
public:
    int GetCheck() const { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) const { SendMessage(BM_SETCHECK, WPARAM(check)); }
};

class CComboBox : public CWnd {
public:
    // A sorted (CBS_SORT) list inserts at the item's place without regard
    // to case; gives the item's index or CB_ERR.
    int AddString(LPCSTR text) const { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    int GetCount() const { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const { return int(SendMessage(CB_GETCURSEL)); }
    int SetCurSel(int index) const { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    int GetLBTextLen(int index) const { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
    int GetLBText(int index, LPSTR text) const {
        return int(SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text)));
    }
    void GetLBText(int index, std::string& text) const;
    int SelectString(int startAfter, LPCSTR prefix) const {
        return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(prefix)));
    }
};

class CProgressCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) const {
        SendMessage(PBM_SETRANGE, 0, MAKELPARAM(WORD(lower), WORD(upper)));
    }
    int SetStep(int step) const { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
    // Past the maximum, the position starts again from the minimum.
    int StepIt() const { return int(SendMessage(PBM_STEPIT)); }
    int SetPos(int position) const { return int(SendMessage(PBM_SETPOS, WPARAM(position))); }
    int GetPos() const { return int(SendMessage(PBM_GETPOS)); }
};

// --- The application ----------------------------------------------------------

class CWinApp : public CCmdTarget {
public:
    // `appName` null: the program file's name without its extension.
    explicit CWinApp(LPCSTR appName = nullptr);
    ~CWinApp() override;

    // FALSE: the program ends (with ExitInstance's result).
    virtual BOOL InitInstance();
    // Runs the application's event loop until the main window goes, then
    // ExitInstance.
    virtual int Run();
    virtual int ExitInstance();
    HICON LoadIcon(UINT id) const;

    afx_msg void OnHelp();

    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = nullptr;  // code page 949

protected:
    DECLARE_MESSAGE_MAP()

private:
    std::string appName_;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application title: the program file's name without its extension
// unless the application object names itself; code page 949.
LPCSTR AfxGetAppName();
HINSTANCE AfxGetResourceHandle();

// One OK button and the exclamation icon (unless `type` names another),
// captioned with the application title and owned by the main window.
// Callable from any thread; blocks the caller until the user closes it.
// Gives IDOK, or 0 when it cannot be shown: the main window has gone.
int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT helpId = 0);

// The framework's start-up: makes the QApplication, calls the application
// object's InitInstance (and Run when it gives TRUE) and gives the exit
// code.
int AfxWinMain(int argc, char** argv);

// The string `id` of the program's string table in the user's language,
// code page 949; empty when there is none.
std::string LoadResourceString(UINT id);
