#pragma once
// Dialogs built from templates: their font and dialog units, their widget
// (the keyboard and close handling of a dialog, its system menu) and their
// modal loop.

#include <QFont>
#include <QPoint>
#include <QRect>
#include <string>

#include "platform/framework/Resources.h"
#include "platform/framework/WindowHandle.h"

namespace typoran::platform::framework {

// The font of a template and its dialog base units: the average width of
// the 52 letters A-Z, a-z and the height of the font, in pixels.
struct DialogFont {
    QFont font;
    std::string family;  // UTF-8: the face the template's face resolved to
    int baseX = 0;
    int baseY = 0;
};

// The template's face is matched as platform/gdi matches a face, at the
// template's point size at 96 pixels per inch. DEFAULT_CHARSET stands for
// the character set of the active code page (Hangul), so a Korean face
// such as 굴림 that no installed font carries gets the desktop's Korean
// substitute, and a name no font carries at all ("??") the default face
// for that character set.
DialogFont ResolveDialogFont(const DialogTemplate& dialog);

// Rounds as the platform's MulDiv: the nearest integer, halves away from 0.
int MulDiv(int number, int numerator, int denominator);
// A rectangle in dialog units to pixels: x and widths times baseX / 4, y
// and heights times baseY / 8, each rounded on its own.
QRect DialogUnitsToPixels(int x, int y, int cx, int cy, const DialogFont& font);

// Builds the dialog's window and its controls, hidden, owned by `owner`
// (may be null), bound to `wrapper`. Null when a control cannot be made.
// Window thread.
WindowHandle* CreateDialogWindow(const DialogTemplate& dialog, WindowHandle* owner, CWnd* wrapper);
// Shows the dialog and runs its modal loop until EndDialog; gives
// EndDialog's result.
INT_PTR RunModalLoop(WindowHandle* dialog);
void EndDialogWindow(WindowHandle* dialog, INT_PTR result);
// WM_CLOSE of a dialog: the IDCANCEL command, unless its IDCANCEL control
// is disabled.
void CloseDialog(WindowHandle* dialog);

// The window's system menu (made on first use with its Close item); null
// for a window without WS_SYSMENU, and after `revert`.
MenuObject* SystemMenuOf(WindowHandle* window, bool revert);
// Opens it at `global` (screen pixels); a chosen item sends WM_SYSCOMMAND.
void OpenSystemMenu(WindowHandle* window, const QPoint& global);

// Takes Alt+F4 and Alt+Space for the dialogs, before their controls see
// them. Once, on the window thread.
void InstallSystemKeys();

}  // namespace typoran::platform::framework
