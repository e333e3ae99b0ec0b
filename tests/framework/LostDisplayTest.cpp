// A program that loses its display while a worker thread waits on a
// message box of the window thread ends with exit code 1, whenever the
// connection breaks: each run of tests/framework/LostDisplayProbe.cpp,
// against an X server of its own (Xvfb), must end so within a deadline,
// also when the window thread writes to the broken connection (SIGPIPE).

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/Patience.h"
#include "tests/support/TempDirectory.h"

namespace {

using typoran::testing_support::PatienceSeconds;
using typoran::testing_support::ReadWholeFile;
using typoran::testing_support::TempDirectory;

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

// Runs the probe with `arguments` against a new Xvfb (which writes the
// number of a free display to `display` once it listens); the probe's exit
// code, 124 when `timeout` stopped it, and its stderr in `err`.
int RunProbe(const std::string& arguments, std::string& err) {
    const TempDirectory directory;
    const std::string patience = PatienceSeconds();
    const std::string command =
        "cd '" + directory.path().string() + "' && { Xvfb -displayfd 3 -nolisten tcp -screen 0 640x480x24 " +
        "3>display 2>server-err & server=$!; " + "timeout " + patience +
        " sh -c 'until [ -s display ]; do sleep 0.05; done' && DISPLAY=:$(cat display) " +
        // libxkbcommon-x11 (under Qt's xcb platform) takes strndup of
        // buffers that hold no NUL, as strndup allows; the sanitizers'
        // strict string checks would read on past them. Qt's own
        // exit(1) on a lost connection may come before the watch's
        // _exit(1); the leak check it would run is no fault here.
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:strict_string_checks=0:detect_leaks=0\" timeout -k 5 " + patience +
        " '" LOST_DISPLAY_PROBE "' " + arguments +
        " >out 2>err; status=$?; kill $server; wait $server; exit $status; }";
    const int raw = std::system(command.c_str());
    const auto bytes = ReadWholeFile(directory / "err");
    err.assign(bytes.begin(), bytes.end());
    return raw != -1 && WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(LostDisplay, EndsTheProgramWithOneAtEveryMoment) {
    if (!HaveXvfb()) GTEST_SKIP() << "Xvfb is not installed";
    std::vector<std::string> runs{"queued", "open", "written"};
    // Moments spread over the worker's calls, and over the microseconds in
    // which the box is asked for and opens; a fixed seed, so that a failing
    // run can be run again.
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> micros(0, 40000);
    for (int i = 0; i < 10; ++i) runs.push_back("after " + std::to_string(micros(random)));
    std::uniform_int_distribution<int> asked(0, 200);
    for (int i = 0; i < 5; ++i) runs.push_back("asked " + std::to_string(asked(random)));
    for (const std::string& run : runs) {
        std::string err;
        EXPECT_EQ(RunProbe(run, err), 1) << run << "\n" << err;
    }
}

}  // namespace
