#pragma once
// The QApplication of a program with windows, or, when no display can be
// opened, one line that says so and exit code 2.

#include <QApplication>
#include <memory>

namespace typoran::platform::framework {

// Makes the QApplication over `argc` and `argv` (both must outlive it). When
// Qt cannot open a display (it would end the process by abort(), with a
// hint about reinstalling), writes one line on stderr (how to run the
// program under xvfb-run, or kvfont for work without a window) and ends the
// process with exit code 2. Qt's messages while it starts are held back and
// shown after, unchanged, when it has started.
// An exception that would leave a handler of a window (std::bad_alloc,
// when the memory runs out) ends the program as EndOutOfMemory says,
// instead of unwinding through Qt, which does not allow it.
std::unique_ptr<QApplication> MakeApplicationOrExit(int& argc, char** argv);

// Writes "<program>: out of memory" on stderr without allocating and ends
// the process with exit code 2.
[[noreturn]] void EndOutOfMemory();

}  // namespace typoran::platform::framework
