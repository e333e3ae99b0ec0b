// The message box: a Qt message box on the window thread, modal, with one
// OK button.

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <string>

#include "platform/framework/WindowHandle.h"
#include "platform/framework/WindowThread.h"

using namespace typoran::platform::framework;

namespace {

QMessageBox::Icon IconOf(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

LRESULT Show(WindowHandle* owner, const std::string& text, const std::string& caption, UINT type) {
    QWidget* parent = owner != nullptr ? owner->widget.data() : QApplication::activeModalWidget();
    // On the heap: the owner may go while the box is open, and takes the
    // box with it.
    QPointer<QMessageBox> box = new QMessageBox(parent);
    box->setWindowTitle(FromCodePage(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(FromCodePage(text));
    box->setIcon(IconOf(type));
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    box->exec();
    if (!box) return 0;
    delete box.data();
    return IDOK;
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    WindowHandle* target = nullptr;
    if (owner != nullptr) {
        target = Live(owner);
        if (target == nullptr) return 0;
    }
    const std::string shownText = text != nullptr ? text : "";
    const std::string shownCaption = caption != nullptr ? caption : "";
    return int(RunOnWindowThread(target, [&] { return Show(target, shownText, shownCaption, type); }).value_or(0));
}
