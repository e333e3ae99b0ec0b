#pragma once
// The end of a program whose display goes away (the X server ends, or
// drops the program's connection): exit code 1 every time, at once.
//
// Qt notices a lost X11 connection only when its window thread next
// handles X events, and then ends the process with exit(), on the window
// thread. A nested event loop (a message box asked for by another thread)
// may not come back to the X events at all, and exit() runs the static
// destructors and exit handlers while other threads still run and wait on
// the window thread. So the framework watches the connection itself, on a
// thread of its own that waits for nothing else, and ends the process
// with _exit(1) the moment the server's side of it closes.

#include <string>

namespace typoran::platform::framework {

// When the QApplication runs on the xcb platform: starts the watch of its
// connection. On the connection's end, writes "<program>: the connection
// to the display was lost" on stderr and ends the process with exit code
// 1, without running exit handlers or destructors (nothing of the program
// needs them: its outputs are whole or not yet in place). SIGPIPE is
// ignored from then on: a write to the connection after the server has
// gone would raise it and end the program by that signal instead (the
// program writes to no pipe whose reader may go). The watch stops,
// and leaves the connection to Qt, when the QApplication is destroyed.
// Else, and on a second call, does nothing. On the window thread.
void WatchDisplayConnection(const std::string& programName);

}  // namespace typoran::platform::framework
