#include "platform/framework/DisplayWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace typoran::platform::framework {

namespace {

// The watch of the running QApplication; its stop is a pipe, so that the
// watching thread waits in one poll() for either end.
struct Watch {
    std::thread thread;
    int stopRead = -1;
    int stopWrite = -1;
};

Watch* theWatch = nullptr;  // on the window thread only

void WriteAll(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += std::size_t(written);
    }
}

// Waits until the server's side of `connection` closes (then ends the
// process) or `stop` becomes readable (then returns). Only the hang-up is
// asked for: the X events themselves stay Qt's, unread here.
void WatchUntilStopped(int connection, int stop, const std::string& message) {
    std::array<pollfd, 2> watched{pollfd{connection, POLLRDHUP, 0}, pollfd{stop, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(watched.data(), watched.size(), -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || watched[1].revents != 0) return;
        if (watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) {
            WriteAll(message);
            ::_exit(1);
        }
        if (watched[0].revents & POLLNVAL) return;  // the descriptor is no longer Qt's connection
    }
}

// At the QApplication's destruction, before Qt closes its connection.
void StopWatch() {
    Watch* watch = std::exchange(theWatch, nullptr);
    if (watch == nullptr) return;
    const char byte = 0;
    while (::write(watch->stopWrite, &byte, 1) < 0 && errno == EINTR) {}
    watch->thread.join();
    ::close(watch->stopRead);
    ::close(watch->stopWrite);
    delete watch;
}

}  // namespace

void WatchDisplayConnection(const std::string& programName) {
    if (theWatch != nullptr || QCoreApplication::instance() == nullptr) return;
    const auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return;
    const int connection = xcb_get_file_descriptor(x11->connection());
    // Qt may still write to the connection after the server has gone; the
    // write then raises SIGPIPE, whose default would end the program first,
    // with the signal's status. Ignored, the write fails as the rest of the
    // lost connection does, and the program ends with 1.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
    std::array<int, 2> stop{};
    if (connection < 0 || ::pipe2(stop.data(), O_CLOEXEC) != 0) return;
    auto watch = std::make_unique<Watch>();
    watch->stopRead = stop[0];
    watch->stopWrite = stop[1];
    try {
        watch->thread = std::thread(WatchUntilStopped, connection, stop[0],
                                    programName + ": the connection to the display was lost\n");
    } catch (const std::system_error&) {
        // No thread to spare: the program runs without the watch, as Qt alone has it.
        ::close(stop[0]);
        ::close(stop[1]);
        return;
    }
    theWatch = watch.release();
    qAddPostRoutine(StopWatch);
}

}  // namespace typoran::platform::framework
