// Typoran answers --help and --version without a window, so without a
// display: the real program, run with no display at all.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/Patience.h"
#include "tests/support/TempDirectory.h"

namespace {

using typoran::testing_support::PatienceSeconds;
using typoran::testing_support::ReadWholeFile;
using typoran::testing_support::TempDirectory;

struct Answer {
    int status = -1;
    std::string out, err;
};

Answer RunWithoutDisplay(const std::string& argument) {
    TempDirectory captures;
    // timeout: a program that opened its dialog after all would wait for ever.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout -k 5 " +
                                PatienceSeconds() + " '" TYPORAN_PROGRAM "' " + argument + " >'" +
                                (captures / "out").string() + "' 2>'" + (captures / "err").string() + "'";
    const int raw = std::system(command.c_str());
    Answer answer;
    if (raw != -1 && WIFEXITED(raw)) answer.status = WEXITSTATUS(raw);
    const auto out = ReadWholeFile(captures / "out"), err = ReadWholeFile(captures / "err");
    answer.out.assign(out.begin(), out.end());
    answer.err.assign(err.begin(), err.end());
    return answer;
}

TEST(TyporanCommandLine, AnswersHelpAndVersionWithoutADisplay) {
    const Answer help = RunWithoutDisplay("--help");
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.starts_with("Usage: Typoran [--help | --version]\n")) << help.out;
    EXPECT_NE(help.out.find("KVFONT(기본폰트).FNT"), std::string::npos) << help.out;

    const Answer version = RunWithoutDisplay("--version");
    EXPECT_EQ(version.status, 0) << version.err;
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.out, TYPORAN_VERSION "\n");
}

}  // namespace
