#pragma once
// Runs the real kvfont program through the shell, as a user would, and keeps
// its status and output for the test to look at.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Patience.h"
#include "tests/support/TempDirectory.h"

namespace typoran::cli {

using testing_support::ReadWholeFile;
using testing_support::TempDirectory;

struct Outcome {
    int status = -1;  // the exit status, or -1 when the program did not exit (a crash)
    std::string out;
    std::string err;
};

inline std::string Quote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string ReadText(const std::filesystem::path& path) {
    const auto bytes = ReadWholeFile(path);
    return {bytes.begin(), bytes.end()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    testing_support::WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
}

// Runs the shell command `command` with its standard output and error sent
// to files in `captures`, and gives its status and what it wrote.
inline Outcome RunCapturing(const std::string& command, const std::filesystem::path& captures) {
    const std::string redirected =
        command + " >" + Quote((captures / "out").string()) + " 2>" + Quote((captures / "err").string());
    const int raw = std::system(redirected.c_str());
    Outcome outcome;
    if (raw != -1 && WIFEXITED(raw)) outcome.status = WEXITSTATUS(raw);
    outcome.out = ReadText(captures / "out");
    outcome.err = ReadText(captures / "err");
    return outcome;
}

// Runs kvfont with `args` in `directory`. `shellSetup` runs first in the
// same shell, to set limits for the program; `redirections` (">&-") apply
// to kvfont after the captures are set up. A kvfont that has not ended
// after four times the tests' patience (a whole conversion under the
// sanitizers on a loaded machine takes far less) is killed, so a hang is a
// failure (status 124), never a stuck suite.
inline Outcome Kvfont(const std::vector<std::string>& args, const std::filesystem::path& directory,
                      const std::string& shellSetup = "", const std::string& redirections = "") {
    static TempDirectory captures;  // outside `directory`, so that it holds only what kvfont made
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(4 * testing_support::kPatience).count();
    std::string command = "cd " + Quote(directory.string()) + " && { " + shellSetup + " exec timeout -k 5 " +
                          std::to_string(limit) + " " + Quote(KVFONT_PROGRAM);
    for (const std::string& arg : args) command += " " + Quote(arg);
    return RunCapturing(command + " " + redirections + "; }", captures.path());
}

inline std::string Describe(const std::vector<std::string>& args) {
    std::string text = "kvfont";
    for (const auto& arg : args) text += " " + Quote(arg);
    return text;
}

// One line on standard error, in kvfont's voice.
inline void ExpectOneErrorLine(const Outcome& outcome, std::string_view part) {
    EXPECT_TRUE(outcome.err.starts_with("kvfont: ")) << outcome.err;
    EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("\n")) << outcome.err;
    EXPECT_NE(outcome.err.find(part), std::string::npos) << "wanted \"" << part << "\" in " << outcome.err;
}

}  // namespace typoran::cli
