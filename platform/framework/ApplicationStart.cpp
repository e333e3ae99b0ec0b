/*
 * Makes the program's QApplication and ends the process with status 2 when no display can be
 * opened or memory runs out. While the application is being made, Qt's messages are held back, so
 * that a fatal one can be answered with one plain line; the rest are replayed afterwards. The
 * program name is stored first, because these endings print it.
 */
#include "platform/framework/ApplicationStart.h"

#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/framework/DisplayWatch.h"

namespace typoran::platform::framework {

namespace {

// A message of Qt's, held while the QApplication is being made.
struct HeldMessage {
    QtMsgType type;
    // Copies, since the pointers in Qt's context need not outlive the handler call.
    std::string file, function, category;
    int line;
    QString text;
};

// Guards the held messages, as Qt may call the handler from any thread.
std::mutex heldLock;
std::vector<HeldMessage> held;
std::string programName;

// Qt reports a platform that cannot start (no display) with a fatal
// message, after which it aborts; every other message waits.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        const char* display = std::getenv("DISPLAY");
        const std::string which = display != nullptr && *display != '\0'
                                      ? std::string("the display ") + display + " cannot be opened"
                                      : std::string("no display is set (DISPLAY)");
        std::fprintf(stderr,
                     "%s: %s; run it under xvfb-run (xvfb-run -a %s), or use kvfont for work without a window\n",
                     programName.c_str(), which.c_str(), programName.c_str());
        std::fflush(nullptr);
        // Ends the process before Qt reaches its abort; _Exit flushes no streams, hence the fflush
        // before it.
        std::_Exit(2);
    }
    std::lock_guard lock(heldLock);
    // Qt leaves context fields null when it has no source details, and a std::string cannot be
    // built from null.
    const auto orEmpty = [](const char* value) { return value != nullptr ? value : ""; };
    held.push_back(
        {type, orEmpty(context.file), orEmpty(context.function), orEmpty(context.category), context.line, text});
}

// Gives the held messages to the handler that was there before, as Qt
// would have.
void ShowHeldMessages(QtMessageHandler previous) {
    std::vector<HeldMessage> messages;
    {
        // Swapping the list out lets the earlier handler run without the lock held.
        std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        if (previous != nullptr) {
            previous(message.type, context, message.text);
        } else {
            const QByteArray line = qFormatLogMessage(message.type, context, message.text).toLocal8Bit();
            std::fprintf(stderr, "%s\n", line.constData());
        }
    }
}

// Every event of the program passes here: what a handler throws stops here.
class ProgramApplication : public QApplication {
public:
    using QApplication::QApplication;
    // Ends the process on std::bad_alloc here, before it can unwind through Qt's event loop.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc&) {
            EndOutOfMemory();
        }
    }
};

}  // namespace

// Allocates nothing: it uses views of existing text and plain write calls, as memory may be
// exhausted.
void EndOutOfMemory() {
    const std::string_view name = programName.empty() ? std::string_view("Typoran") : std::string_view(programName);
    constexpr std::string_view kMessage = ": out of memory\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, name.data(), name.size());
    written = ::write(STDERR_FILENO, kMessage.data(), kMessage.size());
    std::_Exit(2);
}

// QApplication keeps the reference to argc and uses argv, so both must outlive the returned
// object.
std::unique_ptr<QApplication> MakeApplicationOrExit(int& argc, char** argv) {
    programName = argc > 0 && argv[0] != nullptr ? std::filesystem::path(argv[0]).filename().string() : "Typoran";
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    std::unique_ptr<QApplication> application = std::make_unique<ProgramApplication>(argc, argv);
    // The earlier handler returns before the replay, so that later messages go straight to it
    // instead of being held.
    qInstallMessageHandler(previous);
    ShowHeldMessages(previous);
    WatchDisplayConnection(programName);
    return application;
}

}  // namespace typoran::platform::framework
