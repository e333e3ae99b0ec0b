// The dialog program started where no display can be opened: one line
// that says what to do instead, and exit code 2, never Qt's abort.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/support/Patience.h"
#include "tests/support/TempDirectory.h"

namespace {

using typoran::testing_support::kPatience;
using typoran::testing_support::ReadWholeFile;
using typoran::testing_support::TempDirectory;

struct NoDisplayCase {
    const char* name;
    const char* environment;  // set for the program, after DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are unset
    const char* reason;       // in its line
};

class NoDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, SaysSoInOneLineAndExitsWithTwo) {
    const TempDirectory directory;
    // Stopped by `timeout` (status 124), should it open a window after all.
    const std::string command = "cd '" + directory.path().string() +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + GetParam().environment +
                                " timeout -k 5 " +
                                std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kPatience).count()) +
                                " '" TYPORAN_PROGRAM "' >out 2>err";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw)) << raw;
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const auto bytes = ReadWholeFile(directory / "err");
    const std::string err(bytes.begin(), bytes.end());
    EXPECT_TRUE(err.starts_with("Typoran: ")) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(err.ends_with("\n")) << err;
    for (const char* part : {GetParam().reason, "xvfb-run -a", "kvfont"})
        EXPECT_NE(err.find(part), std::string::npos) << "wanted \"" << part << "\" in " << err;
    EXPECT_TRUE(ReadWholeFile(directory / "out").empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, NoDisplay,
                         ::testing::Values(NoDisplayCase{"NothingSet", "", "no display is set"},
                                           NoDisplayCase{"X11Asked", "QT_QPA_PLATFORM=xcb", "no display is set"},
                                           // No X server listens there.
                                           NoDisplayCase{"ADisplayWithoutServer", "DISPLAY=:4242",
                                                         "the display :4242 cannot be opened"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
