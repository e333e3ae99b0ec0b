// The standard controls over Qt widgets. Each control keeps its state in
// its widget; its class answers the control's messages the way the
// platform's control does where the application relies on it.

#include "platform/framework/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/framework/Painting.h"
#include "platform/framework/ProgressBar.h"
#include "platform/kernel/ListOrder.h"

namespace typoran::platform::framework {

namespace {

// The text as shown: WS_EX_RTLREADING changes only the reading order of
// the text (an explicit right-to-left embedding), never the layout.
QString Shown(const WindowHandle& window, std::string_view text) {
    QString shown = FromCodePage(text);
    if (window.exStyle & WS_EX_RTLREADING) shown = QChar(0x202B) + shown + QChar(0x202C);
    return shown;
}

// A group box as the platform draws one: an etched frame whose top line
// runs through the middle of the caption, the caption a little in from the
// left. It only frames: clicks go through it to what lies under it.
class GroupBoxWidget final : public QWidget {
public:
    explicit GroupBoxWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }
    void setTitle(const QString& title) {
        title_ = title;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
        // Etched: a dark line with a light one one pixel in and down.
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        if (title_.isEmpty()) return;
        const int inset = metrics.averageCharWidth();
        const int width = metrics.horizontalAdvance(QString(title_).remove(QLatin1Char('&')));
        const QRect caption(inset, 0, std::min(width + 4, this->width() - inset), metrics.height());
        painter.fillRect(caption, palette().color(QPalette::Window));
        style()->drawItemText(&painter, caption.adjusted(2, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, palette(), isEnabled(), title_,
                              QPalette::WindowText);
    }

private:
    QString title_;
};

// A combo box whose dropped list shows every item whole: when an item is
// wider than the control's field, the list is as wide as its widest item
// asks, within the screen it drops on; no item is elided. The control's own
// rectangle stays as placed, and a list whose items all fit stays as it is.
class ComboBoxWidget final : public QComboBox {
public:
    explicit ComboBoxWidget(QWidget* parent) : QComboBox(parent) { view()->setTextElideMode(Qt::ElideNone); }

    void showPopup() override {
        QComboBox::showPopup();
        if (WidestItemText() > FieldWidth()) WidenDroppedList();
    }

private:
    int WidestItemText() const {
        const QFontMetrics metrics = view()->fontMetrics();
        int widest = 0;
        for (int index = 0; index < count(); ++index)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(index)));
        return widest;
    }

    int FieldWidth() const {
        QStyleOptionComboBox option;
        initStyleOption(&option);
        return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width();
    }

    void WidenDroppedList() {
        QAbstractItemView* list = view();
        QWidget* popup = list->window();
        if (popup == window() || !popup->isVisible()) return;
        // What the list's frame, margins and scroll bar take beside its items.
        const int besideItems = popup->width() - list->viewport()->width();
        const int wanted = std::max(popup->width(), list->sizeHintForColumn(modelColumn()) + besideItems);
        // The room the screen leaves, less any frame the desktop puts round a popup.
        const QMargins frame = popup->windowHandle() != nullptr ? popup->windowHandle()->frameMargins() : QMargins();
        const QRect room = popup->screen()->availableGeometry().marginsRemoved(frame);
        QRect placed = popup->geometry();
        placed.setWidth(std::min(wanted, room.width()));
        if (placed.right() > room.right()) placed.moveRight(room.right());
        if (placed.left() < room.left()) placed.moveLeft(room.left());
        popup->setGeometry(placed);
    }
};

class ButtonClass final : public WindowClass {
public:
    bool Message(WindowHandle& window, UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        auto* button = qobject_cast<QAbstractButton*>(window.widget.data());
        if (button == nullptr) return false;
        switch (message) {
            case BM_GETCHECK:
                result = button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
                return true;
            case BM_SETCHECK: {
                if (!button->isCheckable()) return true;
                // Setting a check never unticks the group's other buttons;
                // only a click does.
                QButtonGroup* group = button->group();
                const bool exclusive = group != nullptr && group->exclusive();
                if (exclusive) group->setExclusive(false);
                button->setChecked(wParam == BST_CHECKED);
                if (exclusive) group->setExclusive(true);
                result = 0;
                return true;
            }
            default:
                return false;
        }
    }
    bool SetText(WindowHandle& window, std::string_view text) override {
        window.text = text;
        if (auto* box = dynamic_cast<GroupBoxWidget*>(window.widget.data())) box->setTitle(Shown(window, text));
        if (auto* button = qobject_cast<QAbstractButton*>(window.widget.data())) button->setText(Shown(window, text));
        return true;
    }
};

class LabelClass final : public WindowClass {
public:
    bool SetText(WindowHandle& window, std::string_view text) override {
        window.text = text;
        if (auto* label = qobject_cast<QLabel*>(window.widget.data())) label->setText(Shown(window, text));
        return true;
    }
};

class ComboBoxClass final : public WindowClass {
public:
    explicit ComboBoxClass(bool sorted) : sorted_(sorted) {}

    bool Message(WindowHandle& window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        auto* combo = qobject_cast<QComboBox*>(window.widget.data());
        if (combo == nullptr) return false;
        switch (message) {
            case CB_ADDSTRING:
                result = lParam == 0 ? CB_ERR : Add(*combo, reinterpret_cast<const char*>(lParam));
                return true;
            case CB_GETCOUNT:
                result = combo->count();
                return true;
            case CB_GETCURSEL:
                result = combo->currentIndex();
                return true;
            case CB_SETCURSEL:
                result = Select(*combo, int(INT_PTR(wParam)));
                return true;
            case CB_GETLBTEXT:
            case CB_GETLBTEXTLEN: {
                const int index = int(INT_PTR(wParam));
                if (index < 0 || index >= combo->count()) {
                    result = CB_ERR;
                    return true;
                }
                const QByteArray bytes = ItemBytes(*combo, index);
                result = bytes.size();
                // The caller's buffer holds the text and its zero, as the
                // platform's message presumes.
                if (message == CB_GETLBTEXT && lParam != 0) {
                    auto* buffer = reinterpret_cast<char*>(lParam);
                    std::memcpy(buffer, bytes.constData(), std::size_t(bytes.size()));
                    buffer[bytes.size()] = '\0';
                }
                return true;
            }
            case CB_SELECTSTRING:
                result = lParam == 0
                             ? CB_ERR
                             : SelectPrefix(*combo, int(INT_PTR(wParam)), reinterpret_cast<const char*>(lParam));
                return true;
            default:
                return false;
        }
    }

    // A drop-down combo box's text is its edit field's; a drop-down list's
    // is its selected item's.
    std::string Text(const WindowHandle& window) const override {
        auto* combo = qobject_cast<QComboBox*>(window.widget.data());
        if (combo == nullptr) return {};
        if (combo->isEditable()) return ToCodePage(combo->lineEdit()->text());
        const int index = combo->currentIndex();
        return index < 0 ? std::string() : ItemBytes(*combo, index).toStdString();
    }
    bool SetText(WindowHandle& window, std::string_view text) override {
        auto* combo = qobject_cast<QComboBox*>(window.widget.data());
        if (combo == nullptr || !combo->isEditable()) return false;
        combo->setEditText(FromCodePage(text));
        ShowStart(*combo);
        return true;
    }
    // The height given is that of the dropped list; the control shows its
    // closed field, as tall as its font asks.
    void Place(WindowHandle& window, const QRect& rect) override {
        auto* combo = qobject_cast<QComboBox*>(window.widget.data());
        if (combo == nullptr) return;
        const int field = std::min(combo->sizeHint().height(), rect.height());
        combo->setGeometry(rect.x(), rect.y(), rect.width(), field);
        const int itemHeight = std::max(1, combo->fontMetrics().height() + 2);
        combo->setMaxVisibleItems(std::max(1, (rect.height() - field) / itemHeight));
    }

private:
    static QByteArray ItemBytes(const QComboBox& combo, int index) { return combo.itemData(index).toByteArray(); }

    static std::u16string_view Units(const QString& text) {
        return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
    }

    // Adding an item never changes the selection, and never the edit
    // field; a sorted list puts it after the items that sort before or
    // together with it in the list order (platform/kernel/ListOrder.h).
    int Add(QComboBox& combo, const char* text) const {
        const QByteArray bytes(text);
        const QString shown = FromCodePage(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        int index = combo.count();
        if (sorted_) {
            index = 0;
            while (index < combo.count() && CompareInListOrder(Units(combo.itemText(index)), Units(shown)) <= 0)
                ++index;
        }
        const int selected = combo.currentIndex();
        const QString edit = combo.isEditable() ? combo.lineEdit()->text() : QString();
        const QSignalBlocker quiet(combo);
        combo.insertItem(index, shown, bytes);
        if (selected < 0) combo.setCurrentIndex(-1);
        if (combo.isEditable()) combo.lineEdit()->setText(edit);
        return index;
    }

    static LRESULT Select(QComboBox& combo, int index) {
        if (index < 0 || index >= combo.count()) {
            combo.setCurrentIndex(-1);
            return CB_ERR;
        }
        combo.setCurrentIndex(index);
        ShowStart(combo);
        return index;
    }

    // A long text shows from its start in the edit field.
    static void ShowStart(QComboBox& combo) {
        if (combo.isEditable()) combo.lineEdit()->setCursorPosition(0);
    }

    // The first item after `startAfter`, going round to the top, whose
    // text begins with `prefix` without regard to case.
    static LRESULT SelectPrefix(QComboBox& combo, int startAfter, const char* prefix) {
        const QString wanted = FromCodePage(prefix);
        const int count = combo.count();
        if (startAfter < -1 || startAfter >= count) startAfter = -1;
        for (int step = 1; step <= count; ++step) {
            const int index = (startAfter + step) % count;
            if (combo.itemText(index).startsWith(wanted, Qt::CaseInsensitive)) {
                combo.setCurrentIndex(index);
                ShowStart(combo);
                return index;
            }
        }
        return CB_ERR;
    }

    bool sorted_;
};

bool IsClass(const char* className, const char* wanted) {
    return className != nullptr && strcasecmp(className, wanted) == 0;
}

void SetFocusPolicy(QWidget& widget, WindowKind kind, DWORD style) {
    if (style & WS_TABSTOP) {
        widget.setFocusPolicy(Qt::StrongFocus);
        return;
    }
    const bool clickable = kind == WindowKind::PushButton || kind == WindowKind::CheckBox ||
                           kind == WindowKind::RadioButton || kind == WindowKind::ComboBox;
    widget.setFocusPolicy(clickable ? Qt::ClickFocus : Qt::NoFocus);
}

struct Made {
    WindowKind kind;
    const char* className;
    QWidget* widget;
    std::unique_ptr<WindowClass> windowClass;
};

Made MakeButton(DWORD style, QWidget* parent) {
    switch (style & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX:
            return {WindowKind::CheckBox, WC_BUTTON, new QCheckBox(parent), std::make_unique<ButtonClass>()};
        case BS_AUTORADIOBUTTON: {
            auto* radio = new QRadioButton(parent);
            radio->setAutoExclusive(false);  // its group decides (GroupRadioButtons)
            return {WindowKind::RadioButton, WC_BUTTON, radio, std::make_unique<ButtonClass>()};
        }
        case BS_GROUPBOX:
            return {WindowKind::GroupBox, WC_BUTTON, new GroupBoxWidget(parent), std::make_unique<ButtonClass>()};
        default: {
            auto* button = new QPushButton(parent);
            // Enter is the dialog's to handle (DialogWidget).
            button->setAutoDefault(false);
            return {WindowKind::PushButton, WC_BUTTON, button, std::make_unique<ButtonClass>()};
        }
    }
}

Made MakeStatic(DWORD style, QWidget* parent) {
    if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
        // Nothing answers its owner-draw requests: it draws nothing.
        auto* blank = new QWidget(parent);
        if (!(style & SS_NOTIFY)) blank->setAttribute(Qt::WA_TransparentForMouseEvents);
        return {WindowKind::OwnerDrawStatic, WC_STATIC, blank, std::make_unique<WindowClass>()};
    }
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    const DWORD type = style & SS_TYPEMASK;
    const Qt::Alignment across = type == SS_CENTER  ? Qt::AlignHCenter
                                 : type == SS_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft;
    label->setAlignment(across | Qt::AlignTop);
    if (!(style & SS_NOTIFY)) label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return {WindowKind::Label, WC_STATIC, label, std::make_unique<LabelClass>()};
}

Made MakeComboBox(DWORD style, QWidget* parent) {
    auto* combo = new ComboBoxWidget(parent);
    if ((style & 0x3) != CBS_DROPDOWNLIST) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    return {WindowKind::ComboBox, WC_COMBOBOX, combo, std::make_unique<ComboBoxClass>((style & CBS_SORT) != 0)};
}

Made MakeProgressBar(QWidget* parent) {
    return {WindowKind::ProgressBar, PROGRESS_CLASS, NewProgressBarWidget(parent), NewProgressBarClass()};
}

void ConnectNotifications(WindowHandle* window) {
    QWidget* widget = window->widget;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QObject::connect(button, &QAbstractButton::clicked, button, [window] { NotifyParent(window, BN_CLICKED); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QObject::connect(combo, &QComboBox::activated, combo, [window] { NotifyParent(window, CBN_SELCHANGE); });
    }
}

}  // namespace

void NoteClientSize(WindowHandle* window, const QSize& size) {
    std::lock_guard lock(WindowsLock());
    window->clientSize = SIZE{size.width(), size.height()};
}

WindowHandle* CreateChildWindow(const char* className, std::string_view text, DWORD style, DWORD exStyle,
                                const QRect& rect, WindowHandle* parent, int id) {
    if (parent == nullptr || !parent->widget) return nullptr;
    QWidget* parentWidget = parent->widget;
    Made made;
    if (className == nullptr) {
        made = {WindowKind::FrameworkWindow, kFrameworkWindowClass, nullptr, std::make_unique<WindowClass>()};
    } else if (IsClass(className, WC_BUTTON)) {
        made = MakeButton(style, parentWidget);
    } else if (IsClass(className, WC_STATIC)) {
        made = MakeStatic(style, parentWidget);
    } else if (IsClass(className, WC_COMBOBOX)) {
        made = MakeComboBox(style, parentWidget);
    } else if (IsClass(className, PROGRESS_CLASS)) {
        made = MakeProgressBar(parentWidget);
    } else {
        return nullptr;
    }

    WindowHandle* window = NewWindowHandle(made.kind, made.className, id, parent, style, exStyle);
    if (made.widget == nullptr) made.widget = NewFrameworkWindowWidget(window, parentWidget);
    window->widget = made.widget;
    window->windowClass = std::move(made.windowClass);
    QObject::connect(made.widget, &QObject::destroyed, [window] { MarkDead(window); });

    SetFocusPolicy(*made.widget, made.kind, style);
    // Drawn as the default button: the first push button that asks to be.
    if (made.kind == WindowKind::PushButton && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
        const auto buttons = parentWidget->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        if (std::none_of(buttons.begin(), buttons.end(), [](QPushButton* b) { return b->isDefault(); }))
            static_cast<QPushButton*>(made.widget)->setDefault(true);
    }
    window->windowClass->SetText(*window, text);
    window->windowClass->Place(*window, rect);
    NoteClientSize(window, made.widget->size());
    made.widget->setEnabled(!(style & WS_DISABLED));
    made.widget->setVisible(style & WS_VISIBLE);
    ConnectNotifications(window);
    return window;
}

void GroupRadioButtons(QWidget* owner, const std::vector<WindowHandle*>& children) {
    QButtonGroup* group = nullptr;
    for (WindowHandle* child : children) {
        if (child->style & WS_GROUP || group == nullptr) {
            group = new QButtonGroup(owner);
            group->setExclusive(true);
        }
        if (child->kind == WindowKind::RadioButton)
            if (auto* radio = qobject_cast<QAbstractButton*>(child->widget.data())) group->addButton(radio);
    }
}

}  // namespace typoran::platform::framework
