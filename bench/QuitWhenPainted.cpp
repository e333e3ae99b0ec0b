// Linked into a program with windows, for the start benchmark: the process
// ends as soon as its first window has been painted and its event loop has
// nothing left to do, which is what the user waits for when the program
// starts. It writes the window's size on stderr first, so that the
// baseline program can show a window of the same size.
//
// Qt calls the start-up function below when the application object is made,
// so the program itself is unchanged.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class QuitWhenPainted final : public QObject {
protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (painting_ || event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (widget == nullptr || !widget->isWindow()) return false;
        // Qt paints a window and then its children in one go, and shows the
        // result before it next waits for events: that wait is the end.
        // (Under X the window's activation repaints its default button a
        // millisecond or so later; the whole dialog is on the screen before.)
        painting_ = true;
        width_ = widget->width();
        height_ = widget->height();
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            std::fprintf(stderr, "painted window %dx%d\n", width_, height_);
            std::fflush(nullptr);
            std::_Exit(0);
        });
        return false;
    }

private:
    bool painting_ = false;
    int width_ = 0, height_ = 0;
};

void Install() {
    auto* watcher = new QuitWhenPainted;
    watcher->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(watcher);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
