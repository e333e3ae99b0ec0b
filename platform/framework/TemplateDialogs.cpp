/*
 * Builds dialogs from resource templates as Qt dialogs and runs them by window messages.
 * CreateDialogWindow resolves the template's font, turns dialog units into pixels with it, makes
 * the controls and then sets their radio groups, stacking and focus order. Keys, the close box and
 * menu choices do not end a dialog themselves: they become WM_COMMAND or WM_SYSCOMMAND messages,
 * and the dialog goes when EndDialogWindow is called or its window is destroyed. RunModalLoop and
 * EndDialogWindow share the handle's endRequested, modalLoop and dialogResult, so a dialog may be
 * ended before its loop starts.
 */
#include "platform/framework/TemplateDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <cstdlib>

#include "platform/framework/Afx.h"
#include "platform/framework/Controls.h"
#include "platform/framework/Painting.h"
#include "platform/framework/Startup.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran::platform::framework {

namespace {

// The pixels per inch the template's points are measured at.
constexpr int kPixelsPerInch = 96;
// The 52 letters whose average width is the horizontal base unit; the divisor in ResolveDialogFont
// must match their number.
constexpr const char* kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::string CodePageOfUtf8(const char* text) {
    if (text == nullptr) return {};
    return Utf8ToCp949(text).value_or(std::string());
}

WindowHandle* ControlOf(WindowHandle* dialog, int id) { return Live(GetDlgItem(dialog, id)); }

class DialogClass final : public WindowClass {
public:
    // The handle keeps the code page bytes and only the title is converted for Qt. The text is
    // kept even when the widget is gone.
    bool SetText(WindowHandle& window, std::string_view text) override {
        window.text = text;
        if (window.widget) window.widget->setWindowTitle(FromCodePage(text));
        return true;
    }
};

class DialogWidget final : public QDialog, public PaintedWindow {
public:
    DialogWidget(WindowHandle* window, QWidget* owner) : QDialog(owner), PaintedWindow(window, false) {}
    QWidget& widget() override { return *this; }

    // Qt's own ways of cancelling a dialog end here too.
    void reject() override { SystemCommand(SC_CLOSE, 0); }

protected:
    // The dialog's keys that its controls leave to it, as the platform's
    // dialog handling has them: Esc is the IDCANCEL command, Enter presses
    // the push button that has the focus or else the IDOK command. Tab
    // moves through the controls in template order (the widgets' focus
    // chain). Alt+F4 and Alt+Space come before any control (SystemKeys).
    void keyPressEvent(QKeyEvent* event) override {
        // The Enter key of the numeric keypad carries KeypadModifier, which would otherwise make
        // it count as a modified key.
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        const int key = event->key();
        if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
            Command(IDCANCEL);
        } else if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            Command(FocusedPushButton());
        } else {
            // Goes past QDialog's handler, which has its own treatment of Enter and Esc.
            QWidget::keyPressEvent(event);
        }
    }
    // The close box and the window manager's close (Alt+F4 there).
    void closeEvent(QCloseEvent* event) override {
        // Ignoring the event keeps Qt from hiding the dialog; whether it closes is left to the
        // handling of SC_CLOSE.
        event->ignore();
        SystemCommand(SC_CLOSE, 0);
    }
    // A right click on the dialog's own background opens its system menu.
    void contextMenuEvent(QContextMenuEvent* event) override {
        // A click on a child is not the background, and a menu request from the keyboard does not
        // count as a right click.
        if (event->reason() != QContextMenuEvent::Mouse || childAt(event->pos()) != nullptr) return;
        bool hasMenu = false;
        {
            std::lock_guard lock(WindowsLock());
            hasMenu = handle()->style & WS_SYSMENU;
        }
        if (hasMenu) OpenSystemMenu(handle(), event->globalPos());
    }
    void paintEvent(QPaintEvent* event) override { Paint(*event); }
    void resizeEvent(QResizeEvent*) override { NoteClientSize(handle(), size()); }
    void showEvent(QShowEvent*) override {
        NoteVisible(true);
        // An exposure repaints the whole client area, with WM_ERASEBKGND before the drawing.
        Invalidate(nullptr, true);
    }
    void hideEvent(QHideEvent*) override { NoteVisible(false); }

public:
    void SystemCommand(UINT command, LPARAM position) { Deliver(handle(), WM_SYSCOMMAND, command, position); }

private:
    void NoteVisible(bool visible) {
        std::lock_guard lock(WindowsLock());
        if (visible)
            handle()->style |= WS_VISIBLE;
        else
            handle()->style &= ~WS_VISIBLE;
    }
    // A disabled control blocks its command, so Esc does nothing while the Cancel button is
    // disabled. An id without a control is still sent, with a zero lParam, so Esc also works in a
    // dialog that has no Cancel button.
    void Command(int id) {
        WindowHandle* control = ControlOf(handle(), id);
        if (control != nullptr && control->widget && !control->widget->isEnabled()) return;
        Deliver(handle(), WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
    }
    // Check boxes and radio buttons are not QPushButtons, so Enter on one of them gives IDOK.
    int FocusedPushButton() {
        QWidget* focus = focusWidget();
        if (qobject_cast<QPushButton*>(focus) != nullptr) {
            std::lock_guard lock(WindowsLock());
            for (WindowHandle* child : handle()->children)
                if (child->widget == focus) return child->id;
        }
        return IDOK;
    }
};

// Alt+F4 closes through the system command and Alt+Space opens the system
// menu, whichever control of the dialog has the focus: the platform takes
// them before the control sees them (a push button would take Alt+Space
// for Space).
class SystemKeys final : public QObject {
protected:
    // The filter sits on the application and sees the events of all its objects, so everything but
    // a key press in a DialogWidget's window must pass with false. Returning true keeps the key
    // from the control.
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        auto* dialog = widget != nullptr ? dynamic_cast<DialogWidget*>(widget->window()) : nullptr;
        if (dialog == nullptr) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return false;
        if (key->key() == Qt::Key_F4) {
            dialog->SystemCommand(SC_CLOSE, 0);
            return true;
        }
        if (key->key() == Qt::Key_Space) {
            dialog->SystemCommand(SC_KEYMENU, ' ');
            return true;
        }
        return false;
    }
};

// A group box is a sibling of the controls it frames, not their parent, so one made after them
// would lie over them.
void LowerGroupBoxes(const std::vector<WindowHandle*>& children) {
    // Lowered from the last to the first, so that they keep their own
    // order under all the other controls.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->kind == WindowKind::GroupBox && (*it)->widget) (*it)->widget->lower();
}

// Links each control that takes Tab to the one before it in the list. For an edit field, a label
// and a button, the label is skipped and the field leads straight to the button.
void ChainFocus(const std::vector<WindowHandle*>& children) {
    QWidget* previous = nullptr;
    for (WindowHandle* child : children) {
        QWidget* widget = child->widget;
        if (widget == nullptr || !(widget->focusPolicy() & Qt::TabFocus)) continue;
        if (previous != nullptr) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// The text is stored in the code page, as OpenSystemMenu expects of menu items; the tab separates
// the label from the shortcut shown beside it.
MenuItem CloseItem() {
    const char* text = UserResourceLanguage() == LANG_KOREAN_KOREA ? "닫기(&C)\tAlt+F4" : "&Close\tAlt+F4";
    return MenuItem{MF_STRING, SC_CLOSE, CodePageOfUtf8(text)};
}

}  // namespace

// Does its work once. A call before the application object exists leaves the pointer null, so that
// a later call can still install the filter.
void InstallSystemKeys() {
    static QObject* filter = nullptr;
    if (filter != nullptr || QCoreApplication::instance() == nullptr) return;
    filter = new SystemKeys;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    // The product is taken in 64 bits so that it cannot overflow, and halves round away from zero:
    // 7 * 6 / 4 = 10.5 gives (42 + 2) / 4 = 11, and -7 gives -11.
    const long long product = static_cast<long long>(number) * numerator;
    const long long half = std::llabs(static_cast<long long>(denominator)) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(static_cast<long long>(denominator));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// A horizontal unit is a quarter of baseX and a vertical one an eighth of baseY. With a base of 6
// x 13, the item (7, 7, 50, 14) becomes (11, 11, 75, 23); each value is rounded by itself.
QRect DialogUnitsToPixels(int x, int y, int cx, int cy, const DialogFont& font) {
    return QRect(MulDiv(x, font.baseX, 4), MulDiv(y, font.baseY, 8), MulDiv(cx, font.baseX, 4),
                 MulDiv(cy, font.baseY, 8));
}

DialogFont ResolveDialogFont(const DialogTemplate& dialog) {
    // Points are 1/72 inch, so 9 points give 9 * 96 / 72 = 12 pixels. A template without a size
    // counts as 9 points.
    const int pixels = MulDiv(dialog.pointSize != 0 ? dialog.pointSize : 9, kPixelsPerInch, 72);
    const BYTE charSet = dialog.charSet == DEFAULT_CHARSET ? HANGUL_CHARSET : dialog.charSet;
    const std::string face = CodePageOfUtf8(dialog.faceName);
    DialogFont result;
    // This font is made only to learn which family the face name resolves to. When that fails, the
    // application's font is used at the same pixel size.
    if (HFONT font =
            CreateFontA(pixels, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, DEFAULT_QUALITY, 0, face.c_str())) {
        result.family = ResolutionOf(font).family;
        DeleteObject(font);
    }
    result.font = QApplication::font();
    if (!result.family.empty()) result.font.setFamilies({QString::fromStdString(result.family)});
    result.font.setPixelSize(pixels);
    const QFontMetrics metrics(result.font);
    // Adding 26 rounds the average to the nearest pixel: letters 340 pixels wide together give 366
    // / 52 = 7.
    result.baseX = (metrics.horizontalAdvance(QString::fromLatin1(kLetters)) + 26) / 52;
    result.baseY = metrics.height();
    return result;
}

WindowHandle* CreateDialogWindow(const DialogTemplate& dialog, WindowHandle* owner, CWnd* wrapper) {
    StartFramework();
    QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
    // WS_VISIBLE is left out because the style follows the widget: NoteVisible sets it when the
    // dialog is really shown.
    WindowHandle* window =
        NewWindowHandle(WindowKind::Dialog, kDialogClass, 0, owner, dialog.style & ~WS_VISIBLE, dialog.exStyle);
    auto* widget = new DialogWidget(window, ownerWidget);
    window->widget = widget;
    window->windowClass = std::make_unique<DialogClass>();
    // Marks the handle dead however the widget goes, also when the owner's widget deletes it as
    // its child.
    QObject::connect(widget, &QObject::destroyed, [window] { MarkDead(window); });

    // A fixed frame with a caption and, with a system menu, the close box;
    // no minimise or maximise box.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    widget->setWindowFlags(flags);
    window->windowClass->SetText(*window, CodePageOfUtf8(dialog.caption));

    const DialogFont font = ResolveDialogFont(dialog);
    // The controls must be measured in the same font as the one the dialog shows, so it is
    // resolved once for both.
    widget->setFont(font.font);
    widget->setFixedSize(DialogUnitsToPixels(0, 0, dialog.cx, dialog.cy, font).size());
    NoteClientSize(window, widget->size());
    {
        std::lock_guard lock(WindowsLock());
        window->wrapper = wrapper;
        // The dynamic type is recorded now so that other threads can compare it under the lock
        // without touching the object.
        window->wrapperType = wrapper != nullptr ? &typeid(*wrapper) : nullptr;
    }
    if (wrapper != nullptr) wrapper->m_hWnd = window;

    for (const DialogItemTemplate& item : dialog.items) {
        const QRect rect = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy, font);
        if (CreateChildWindow(item.windowClass, CodePageOfUtf8(item.text), item.style, item.exStyle, rect, window,
                              item.id) == nullptr) {
            // One control that cannot be made gives up the whole dialog, including the controls
            // made before it.
            DestroyWindow(window);
            return nullptr;
        }
    }
    // The list is copied under the lock so that the widget work below runs without holding it.
    std::vector<WindowHandle*> children;
    {
        std::lock_guard lock(WindowsLock());
        children = window->children;
    }
    GroupRadioButtons(widget, children);
    LowerGroupBoxes(children);
    ChainFocus(children);
    return window;
}

INT_PTR RunModalLoop(WindowHandle* dialog) {
    auto* widget = qobject_cast<QDialog*>(dialog->widget.data());
    if (widget == nullptr) return -1;
    // A dialog that was ended earlier, for instance while it initialised, must not enter the loop:
    // nothing would end it again. The answer comes from dialogResult rather than exec(), whose int
    // could cut an INT_PTR short.
    if (!dialog->endRequested) {
        dialog->modalLoop = true;
        widget->setWindowModality(Qt::ApplicationModal);
        widget->exec();
        dialog->modalLoop = false;
    }
    return dialog->dialogResult;
}

void EndDialogWindow(WindowHandle* dialog, INT_PTR result) {
    // The result and the request are stored before the widget is looked at, so RunModalLoop finds
    // them even if no loop was running yet.
    dialog->dialogResult = result;
    dialog->endRequested = true;
    auto* widget = qobject_cast<QDialog*>(dialog->widget.data());
    if (widget == nullptr) return;
    // done() makes exec() return; without a loop there is only a window to hide.
    if (dialog->modalLoop)
        widget->done(int(result));
    else
        widget->hide();
}

// Closing is the same command as Esc, so a disabled Cancel button also keeps the dialog open.
void CloseDialog(WindowHandle* dialog) {
    WindowHandle* cancel = ControlOf(dialog, IDCANCEL);
    if (cancel != nullptr && cancel->widget && !cancel->widget->isEnabled()) return;
    Deliver(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

MenuObject* SystemMenuOf(WindowHandle* window, bool revert) {
    {
        std::lock_guard lock(WindowsLock());
        if (!(window->style & WS_SYSMENU)) return nullptr;
    }
    // The menu object stays the same for the window's life; reverting
    // gives it back its first items.
    if (!window->systemMenu) window->systemMenu = std::make_unique<MenuObject>();
    // A menu whose items were all removed gets its Close item back here too, not only on revert.
    if (window->systemMenu->items.empty() || revert) window->systemMenu->items = {CloseItem()};
    return revert ? nullptr : window->systemMenu.get();
}

void OpenSystemMenu(WindowHandle* window, const QPoint& global) {
    MenuObject* menu = SystemMenuOf(window, false);
    if (menu == nullptr || !window->widget) return;
    // On the heap: the window may go while the menu is open.
    QPointer<QMenu> popup = new QMenu(window->widget);
    for (const MenuItem& item : menu->items) {
        if (item.flags & MF_SEPARATOR) {
            popup->addSeparator();
            continue;
        }
        QAction* action = popup->addAction(FromCodePage(item.text));
        action->setData(QVariant::fromValue(qulonglong(item.id)));
        action->setEnabled(!(item.flags & MF_GRAYED));
    }
    QAction* chosen = popup->exec(global);
    // The action belongs to the popup, so its data may be read only while the popup still exists,
    // and before it is deleted below. Zero stands for no choice, so an item with id 0 sends
    // nothing.
    const UINT id = chosen != nullptr && popup ? UINT(chosen->data().toULongLong()) : 0;
    delete popup.data();
    if (id != 0) Deliver(window, WM_SYSCOMMAND, id, MAKELPARAM(WORD(global.x()), WORD(global.y())));
}

}  // namespace typoran::platform::framework
