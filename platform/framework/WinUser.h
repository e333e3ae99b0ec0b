#pragma once
// The desktop's window services as the application calls them: windows
// and their messages, the standard controls, dialogs, menus, icons and
// message boxes. Our own stand-in over Qt 6 Widgets, written from the
// documented behaviour of those calls; the window framework (Afx.h) is
// built on it.
//
// Threads: every window lives on the window thread, the thread that made
// the QApplication (the process's main thread). A call below made on any
// other thread that reads or changes a window (SendMessageA, EnableWindow,
// GetWindowRect, SetWindowPos, MessageBoxA, ...) runs on the window thread
// while its caller waits, as a sent message does. When the window has gone
// (or goes before the window thread gets to the call, or the application
// shuts down) the call returns at once with its failure value and touches
// nothing. Text is narrow text in code page 949 everywhere.

#include <cstdint>

#include "platform/gdi/Gdi.h"

using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using SHORT = std::int16_t;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;
using LANGID = WORD;

struct IconImage;       // an icon of the program's resources
struct MenuObject;      // a menu: the system menu of a window
struct ResourceModule;  // the resources linked into the program (Resources.h)
using HICON = IconImage*;
using HCURSOR = HICON;
using HMENU = MenuObject*;
using HINSTANCE = const ResourceModule*;

constexpr WORD LOWORD(std::uintptr_t value) { return WORD(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return WORD((value >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) { return WPARAM(low) | (WPARAM(high) << 16); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return LPARAM(DWORD(low) | (DWORD(high) << 16)); }
constexpr LRESULT MAKELRESULT(WORD low, WORD high) { return LRESULT(DWORD(low) | (DWORD(high) << 16)); }

// Window messages.
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_USER = 0x0400;

// System commands (WM_SYSCOMMAND's wParam; the low four bits are the
// platform's own).
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_KEYMENU = 0xF100;

// Notifications, in the high word of WM_COMMAND's wParam.
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD CBN_SELCHANGE = 1;

// Button messages and states.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr int BST_UNCHECKED = 0;
inline constexpr int BST_CHECKED = 1;

// Combo box messages and results.
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr int CB_OKAY = 0;
inline constexpr int CB_ERR = -1;

// Progress bar messages.
inline constexpr UINT PBM_SETRANGE = WM_USER + 1;
inline constexpr UINT PBM_SETPOS = WM_USER + 2;
inline constexpr UINT PBM_SETSTEP = WM_USER + 4;
inline constexpr UINT PBM_STEPIT = WM_USER + 5;
inline constexpr UINT PBM_GETPOS = WM_USER + 8;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_RTLREADING = 0x00002000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x40;
inline constexpr DWORD DS_MODALFRAME = 0x80;

// Button styles: one type in the low four bits, then alignment.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr DWORD BS_TOP = 0x400;

// Static styles: one type in the low five bits.
inline constexpr DWORD SS_LEFT = 0x0;
inline constexpr DWORD SS_CENTER = 0x1;
inline constexpr DWORD SS_RIGHT = 0x2;
inline constexpr DWORD SS_OWNERDRAW = 0xD;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOTIFY = 0x100;

// Combo box styles: one type in the low two bits.
inline constexpr DWORD CBS_SIMPLE = 0x1;
inline constexpr DWORD CBS_DROPDOWN = 0x2;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x3;
inline constexpr DWORD CBS_SORT = 0x100;

// The window classes of the standard controls, as templates and Create
// name them (compared without regard to case).
inline constexpr const char* WC_BUTTON = "Button";
inline constexpr const char* WC_STATIC = "Static";
inline constexpr const char* WC_COMBOBOX = "ComboBox";
inline constexpr const char* PROGRESS_CLASS = "msctls_progress32";

// Dialog and command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr UINT ID_HELP = 0xE146;  // 57670

// SetWindowPos. The insert-after values are not windows.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t(-2));

// ShowWindow.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;

// GetWindowLongA.
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// Message boxes.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONMASK = 0x000000F0;

// Icons.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;

// Languages of resources.
inline constexpr LANGID LANG_KOREAN_KOREA = 0x0412;
inline constexpr LANGID LANG_ENGLISH_US = 0x0409;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;   // the background still needs erasing (its WM_ERASEBKGND gave 0)
    RECT rcPaint;  // the area to paint, in client coordinates
};

// Messages. SendMessageA delivers `message` to the window's procedure (its
// framework object's message table first, then the class's default
// handling) and gives its result; 0 for a window that is not live.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Windows.
BOOL IsWindow(HWND window);
BOOL DestroyWindow(HWND window);
// Gives nonzero when the window was disabled before.
BOOL EnableWindow(HWND window, BOOL enable);
BOOL IsWindowEnabled(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL IsIconic(HWND window);
// The control `id` of a dialog, found among its children in template
// order. A dialog that has gone still finds the controls it had, so that
// calls on them return at once instead of failing on a null window.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND window);
HWND GetParent(HWND window);
LONG GetWindowLongA(HWND window, int index);
int GetClassNameA(HWND window, LPSTR name, int size);
BOOL SetWindowTextA(HWND window, LPCSTR text);
// Copies at most size - 1 bytes and a zero; gives the bytes copied.
int GetWindowTextA(HWND window, LPSTR text, int size);
int GetWindowTextLengthA(HWND window);

// Geometry, in pixels. Window rectangles are in screen coordinates; a
// combo box's rectangle is that of its closed field.
BOOL GetWindowRect(HWND window, LPRECT rect);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL ScreenToClient(HWND window, LPPOINT point);
BOOL ClientToScreen(HWND window, LPPOINT point);
// A child's position is in its parent's client coordinates; a combo box's
// height is its height with the list dropped.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// HWND_TOPMOST keeps a top-level window above the others (the window
// manager's "above" state on X11) until HWND_NOTOPMOST; position and size
// change unless SWP_NOMOVE and SWP_NOSIZE say otherwise.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);

// Painting. InvalidateRect (null: the whole client area) makes the window
// repaint that area when the window thread next handles its events: it
// sends WM_PAINT, and BeginPaint sends WM_ERASEBKGND first when an
// invalidation asked for erasing (every exposure and resize does).
BOOL InvalidateRect(HWND window, LPCRECT rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Dialogs. EndDialog ends a modal dialog's loop with `result`.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The system menu: Close and the items the program appends. Qt draws no
// window-manager menu, so a window with WS_SYSMENU opens this one itself on
// a right click on its background or on Alt+Space; choosing an item sends
// WM_SYSCOMMAND with the item's id. `revert` gives the menu back its
// first state and gives null. A menu is changed on the window thread only.
HMENU GetSystemMenu(HWND window, BOOL revert);
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // 0 for a separator, -1 for none
int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int size, UINT flags);

// One OK button; the icon that `type` names. Blocks the calling thread
// until the user closes the box, on any thread; gives IDOK, or 0 when the
// box cannot be shown (the owner has gone, the application has ended).
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Resources. The string `id` of the program's string table in the user's
// language, copied as GetWindowTextA copies; 0 when there is none.
int LoadStringA(HINSTANCE instance, UINT id, LPSTR text, int size);
// The icon `id` of the program's resources (by number, as
// MAKEINTRESOURCE names it); null when there is none. Icons of the
// resources live as long as the program.
HICON LoadIconA(HINSTANCE instance, UINT id);
// Draws the icon at SM_CXICON x SM_CYICON pixels.
BOOL DrawIcon(HDC context, int x, int y, HICON icon);
int GetSystemMetrics(int index);
