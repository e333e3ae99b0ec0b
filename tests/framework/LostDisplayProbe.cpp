// A program with the framework's start-up on the xcb platform whose
// connection to the X server breaks while a worker thread, like the
// dialog's job, asks the window thread for a message box. It must end
// with exit code 1, as a program that has lost its display.
//
//   typoran_lost_display_probe queued        the break comes while the box's call waits to be taken
//   typoran_lost_display_probe open          the break comes while the box is open
//   typoran_lost_display_probe written       as open, and the window thread writes to the socket
//                                            after it, as Qt does when it sends a request then
//   typoran_lost_display_probe after MICROS  the break comes MICROS µs after the worker starts
//   typoran_lost_display_probe asked MICROS  the break comes MICROS µs after the worker asks for the box
//
// The break is shutdown(2) of Qt's own socket, as when the server goes.

#include <sys/socket.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/framework/Afx.h"
#include "platform/framework/ApplicationStart.h"
#include "platform/framework/WindowThread.h"

using namespace typoran::platform::framework;

namespace {

// What the dialog's job does near its end: `calls` calls on the window
// thread one after another, then the completion box.
void Job(int calls, std::atomic<bool>& asking) {
    for (int i = 0; i < calls; ++i) RunOnWindowThread(nullptr, [] { return LRESULT(0); });
    asking = true;
    MessageBoxA(nullptr, "The font file is made.", "Probe", MB_OK);
    // The box went without a click: the process should have ended.
    std::fprintf(stderr, "the box returned\n");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const std::string moment = argc > 1 ? argv[1] : "";
    const auto application = MakeApplicationOrExit(argc, argv);
    const auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr) return 3;
    const int connection = xcb_get_file_descriptor(x11->connection());
    const auto breakConnection = [connection] { ::shutdown(connection, SHUT_RDWR); };

    std::atomic<bool> asking{false};
    StartWindowThread();
    std::thread(Job, moment == "queued" ? 0 : 200, std::ref(asking)).detach();
    if (moment == "queued") {
        // The window thread stays out of its loop until Qt's reader thread
        // has seen the end, so the box's call and the end wait together.
        while (!asking) std::this_thread::yield();
        breakConnection();
        while (!xcb_connection_has_error(x11->connection())) std::this_thread::yield();
    } else if (moment == "open" || moment == "written") {
        auto* poll = new QTimer(application.get());
        QObject::connect(poll, &QTimer::timeout, [&, write = moment == "written"] {
            if (QApplication::activeModalWidget() == nullptr) return;
            breakConnection();
            // A write after the break fails with EPIPE and raises SIGPIPE on
            // this thread, before anything has seen the end.
            if (write) {
                [[maybe_unused]] const ssize_t written = ::write(connection, "", 1);
            }
        });
        poll->start(1);
    } else if (moment == "after" && argc > 2) {
        std::thread([=, delay = std::chrono::microseconds(std::atoll(argv[2]))] {
            std::this_thread::sleep_for(delay);
            breakConnection();
        }).detach();
    } else if (moment == "asked" && argc > 2) {
        // Spun, not slept: the box's call is posted and taken within a few
        // microseconds of the request.
        std::thread([&asking, breakConnection, delay = std::chrono::microseconds(std::atoll(argv[2]))] {
            while (!asking) std::this_thread::yield();
            const auto end = std::chrono::steady_clock::now() + delay;
            while (std::chrono::steady_clock::now() < end) {}
            breakConnection();
        }).detach();
    } else {
        std::fprintf(stderr, "usage: %s queued | open | written | after MICROSECONDS | asked MICROSECONDS\n", argv[0]);
        return 2;
    }
    return application->exec();
}
