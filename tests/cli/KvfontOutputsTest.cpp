// Where kvfont's outputs go, run as a user runs them: every kind of target
// for each kind of output, outputs that would destroy each other or an
// input, limits and signals, and a desktop without a usable font.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "fontimage/FontImageLayout.h"
#include "tests/cli/KvfontRunner.h"

extern char** environ;

namespace typoran::cli {
namespace {

using testing_support::WriteWholeFile;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The three kinds of output, each run with TARGET as its file.
struct OutputKind {
    const char* name;
    std::function<std::vector<std::string>(const std::string& target)> args;
    // Whether `bytes` are a whole output of this kind.
    std::function<bool(const std::vector<unsigned char>& bytes)> whole;
};

const OutputKind kOutputs[] = {
    {"font",
     [](const std::string& t) { return std::vector<std::string>{"make", "--face", "NanumGothic", "--ascii", "-o", t}; },
     [](const std::vector<unsigned char>& b) { return b.size() == kFontImageBytes; }},
    {"png",
     [](const std::string& t) { return std::vector<std::string>{"show", "--base", "--range", "U+0041", "-o", t}; },
     [](const std::vector<unsigned char>& b) { return b.size() > 8 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G'; }},
    {"json",
     [](const std::string& t) {
         return std::vector<std::string>{"make", "--face", "NanumGothic", "--ascii", "-o", "/dev/null", "--report", t};
     },
     [](const std::vector<unsigned char>& b) { return b.size() > 2 && b.front() == '{' && b[b.size() - 2] == '}'; }},
};

// Waits until `done` holds or 30 seconds have passed.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(KvfontOutputs, EachKindOfTargetGetsTheSoundResultForEachOutput) {
    enum class Result { Written, Refused };
    const struct {
        const char* name;
        std::function<void(const TempDirectory&)> setUp;  // makes "target" (and what it leads to)
        Result result;
        const char* refusal;
    } targets[] = {
        {"a new name", [](const TempDirectory&) {}, Result::Written, ""},
        {"a regular file", [](const TempDirectory& d) { WriteWholeFile(d / "target", Bytes("old")); }, Result::Written,
         ""},
        {"a read-only file",
         [](const TempDirectory& d) {
             WriteWholeFile(d / "target", Bytes("old"));
             ::chmod((d / "target").c_str(), 0444);
         },
         Result::Refused, "read-only"},
        {"a symlink",
         [](const TempDirectory& d) {
             WriteWholeFile(d / "real", Bytes("old"));
             fs::create_symlink("real", d / "target");
         },
         Result::Written, ""},
        {"a dangling symlink", [](const TempDirectory& d) { fs::create_symlink("real", d / "target"); },
         Result::Written, ""},
        {"a directory", [](const TempDirectory& d) { fs::create_directory(d / "target"); }, Result::Refused,
         "Is a directory"},
        {"a character device",
         [](const TempDirectory& d) {
             // Only root may make a device node; others reach /dev/null by a link.
             if (::mknod((d / "target").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 fs::create_symlink("/dev/null", d / "target");
         },
         Result::Written, ""},
        {"a path inside a file", [](const TempDirectory& d) { WriteWholeFile(d / "plain", Bytes("x")); },
         Result::Refused, "Not a directory"},
    };
    for (const OutputKind& output : kOutputs) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(output.name) + " into " + target.name);
            TempDirectory dir;
            target.setUp(dir);
            const std::string name = std::string(target.name) == "a path inside a file" ? "plain/target" : "target";
            const auto before = dir.Entries();
            const Outcome outcome = Kvfont(output.args(name), dir.path());
            if (target.result == Result::Refused) {
                EXPECT_EQ(outcome.status, 2);
                ExpectOneErrorLine(outcome, target.refusal);
                EXPECT_EQ(dir.Entries(), before);
                if (fs::is_regular_file(dir / "target")) {
                    EXPECT_EQ(ReadWholeFile(dir / "target"), Bytes("old"));
                }
                continue;
            }
            ASSERT_EQ(outcome.status, 0) << outcome.err;
            std::vector<std::string> after = before;
            if (before.empty()) after = {"target"};
            if (std::string(target.name) == "a dangling symlink") after = {"real", "target"};
            EXPECT_EQ(dir.Entries(), after) << "no temporary file, nothing beside the target";
            const fs::file_status status = fs::symlink_status(dir / "target");
            if (std::string(target.name).find("symlink") != std::string::npos) {
                EXPECT_TRUE(fs::is_symlink(status)) << "the link stays";
                EXPECT_TRUE(output.whole(ReadWholeFile(dir / "real"))) << "the file it names is replaced";
            } else if (std::string(target.name) == "a character device") {
                EXPECT_FALSE(fs::is_regular_file(status)) << "a device is written through, never replaced";
            } else {
                EXPECT_TRUE(output.whole(ReadWholeFile(dir / "target")));
            }
        }
    }
}

TEST(KvfontOutputs, APipeAndStandardOutputAreWrittenStraightThrough) {
    for (const OutputKind& output : kOutputs) {
        SCOPED_TRACE(output.name);
        TempDirectory dir, captures;
        // Standard output, by either name, carries the file and nothing else.
        for (const char* name : {"-", "/dev/stdout"}) {
            const Outcome toStandardOutput = Kvfont(output.args(name), dir.path());
            ASSERT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
            EXPECT_TRUE(output.whole({toStandardOutput.out.begin(), toStandardOutput.out.end()})) << name;
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
        }

        // A named pipe, read by a reader in the shell.
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
        const fs::path captured = captures / "captured", done = captures / "done";
        const Outcome toPipe =
            Kvfont(output.args("pipe"), dir.path(),
                   "{ (cat pipe > " + Quote(captured.string()) + "; : > " + Quote(done.string()) + ") & } &&");
        // Whatever happened, the reader is released: a writer that opens and
        // closes the pipe ends its wait.
        if (const int fd = ::open((dir / "pipe").c_str(), O_WRONLY | O_NONBLOCK); fd >= 0) ::close(fd);
        ASSERT_TRUE(WaitFor([&] { return fs::exists(done); })) << "the reader did not finish";
        ASSERT_EQ(toPipe.status, 0) << toPipe.err;
        EXPECT_TRUE(output.whole(ReadWholeFile(captured)));
        EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"pipe"});
    }
}

TEST(KvfontOutputs, AnOutputThatWouldDestroyAnInputOrAnotherOutputIsRefusedBeforeAnyWork) {
    TempDirectory dir;
    const Outcome base = Kvfont({"basic"}, dir.path());
    ASSERT_EQ(base.status, 0);
    fs::rename(dir / "KVFONT(기본폰트).FNT", dir / "mine.FNT");
    fs::create_symlink("mine.FNT", dir / "link.FNT");
    const auto before = dir.Entries();
    const auto mine = ReadWholeFile(dir / "mine.FNT");
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{"make", "--face", "NanumGothic", "-o", "same.FNT", "--report", "same.FNT"}, "also the output"},
        {{"make", "--face", "NanumGothic", "-o", "mine.FNT", "--report", "link.FNT"}, "also the output"},
        {{"make", "--face", "NanumGothic", "-o", "-", "--report", "-"}, "also the output"},
        {{"show", "mine.FNT", "-o", "mine.FNT"}, "is the input"},
        {{"show", "mine.FNT", "-o", "link.FNT"}, "is the input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, c.part);
        EXPECT_EQ(dir.Entries(), before);
        EXPECT_EQ(ReadWholeFile(dir / "mine.FNT"), mine);
    }
}

TEST(KvfontOutputs, AFailedReportLeavesTheOlderFontInPlace) {
    TempDirectory dir;
    WriteWholeFile(dir / "old.FNT", Bytes("old"));
    const Outcome outcome =
        Kvfont({"make", "--face", "NanumGothic", "--ascii", "-o", "old.FNT", "--report", "/dev/full"}, dir.path());
    EXPECT_EQ(outcome.status, 2);
    ExpectOneErrorLine(outcome, "No space left on device");
    EXPECT_EQ(ReadWholeFile(dir / "old.FNT"), Bytes("old"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.FNT"});
}

TEST(KvfontOutputs, AFileSizeLimitIsAWriteErrorWithItsMessage) {
    TempDirectory dir;
    WriteWholeFile(dir / "KVFONT(기본폰트).FNT", Bytes("old"));
    const Outcome outcome = Kvfont({"basic"}, dir.path(), "ulimit -f 1000;");
    EXPECT_EQ(outcome.status, 2);
    ExpectOneErrorLine(outcome, "File too large");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(기본폰트).FNT"});
    EXPECT_EQ(ReadWholeFile(dir / "KVFONT(기본폰트).FNT"), Bytes("old"));
}

// kvfont make with its report going into a pipe that nobody reads: the
// font is complete in its temporary file while the report waits to be
// opened. A signal then leaves only what was there before.
TEST(KvfontOutputs, ASignalWhileWritingLeavesOnlyWhatWasThereBefore) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDirectory dir;
        WriteWholeFile(dir / "font.FNT", Bytes("old"));
        ASSERT_EQ(::mkfifo((dir / "report").c_str(), 0600), 0);
        const std::string font = (dir / "font.FNT").string(), report = (dir / "report").string();
        const char* argv[] = {KVFONT_PROGRAM, "make",       "--face",   "NanumGothic",  "--ascii",
                              "-o",           font.c_str(), "--report", report.c_str(), nullptr};
        // The child starts with the three signals at their defaults, as
        // from a terminal, whatever the test runner inherited.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t child = 0;
        ASSERT_EQ(::posix_spawn(&child, KVFONT_PROGRAM, nullptr, &attributes, const_cast<char**>(argv), environ), 0);
        posix_spawnattr_destroy(&attributes);

        // Writing: kvfont holds a file of the directory open, the font's
        // temporary file (which may have no name).
        const bool writing = WaitFor([&] {
            std::error_code error;
            for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
                const std::string opened = fs::read_symlink(entry.path(), error).string();
                if (opened.starts_with(dir.path().string() + "/") && !opened.ends_with("/report")) return true;
            }
            return false;
        });
        EXPECT_TRUE(writing) << "kvfont never began to write the font";
        ::kill(child, writing ? signal : SIGKILL);
        int status = 0;
        if (!WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; })) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "kvfont did not end on the signal";
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal) << "the shell sees 128 + the signal";
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"font.FNT", "report"}));
        EXPECT_EQ(ReadWholeFile(dir / "font.FNT"), Bytes("old"));
    }
}

TEST(KvfontOutputs, ADesktopWithoutAUsableFontIsAnErrorNamingTheFace) {
    TempDirectory dir, fonts;
    WriteWholeFile(fonts / "broken.ttf", std::vector<unsigned char>(4096, 0x5A));
    const std::string emptyConfig = (fonts / "empty.conf").string(), brokenConfig = (fonts / "broken.conf").string();
    WriteWholeFile(emptyConfig, Bytes("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n"));
    WriteWholeFile(brokenConfig, Bytes("<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts.path().string() +
                                       "</dir><cachedir>" + (fonts / "cache").string() + "</cachedir></fontconfig>\n"));
    for (const std::string& config : {emptyConfig, brokenConfig}) {
        SCOPED_TRACE(config);
        const Outcome outcome = Kvfont({"make", "--face", "NanumGothic", "--report", "n.json"}, dir.path(),
                                       "export FONTCONFIG_FILE=" + Quote(config) + ";");
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, "face \"NanumGothic\"");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
}

TEST(KvfontOutputs, ExhaustedMemoryEndsInOneLineNeverACoreDump) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a limit of virtual memory";
#endif
    // From far too little for the font image and the rendering buffers to
    // enough for one worker but not for many, then for some workers but not
    // all; glibc's allocator used to end the process anywhere in between.
    const char* fontConfiguration = std::getenv("FONTCONFIG_FILE");
    ASSERT_NE(fontConfiguration, nullptr);
    for (int kilobytes = 15'000; kilobytes <= 200'000; kilobytes += kilobytes < 40'000 ? 5'000 : 20'000) {
        SCOPED_TRACE(kilobytes);
        TempDirectory dir;
        // fontconfig may write a cache of what it could read under the
        // limit: into a directory of this run only.
        TempDirectory fonts;
        WriteText(fonts / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig>\n  <cachedir>" +
                                            (fonts / "cache").string() + "</cachedir>\n  <include>" +
                                            fontConfiguration + "</include>\n</fontconfig>\n");
        const Outcome outcome = Kvfont({"make", "--face", "NanumGothic"}, dir.path(),
                                       "export FONTCONFIG_FILE=" + Quote((fonts / "fonts.conf").string()) +
                                           "; ulimit -v " + std::to_string(kilobytes) + ";");
        if (outcome.status == 0) {
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(NanumGothic).FNT"});
            // At most a note that fewer threads could be started.
            if (!outcome.err.empty()) ExpectOneErrorLine(outcome, "could not start more threads");
            continue;
        }
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        ExpectOneErrorLine(outcome, "");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
}

TEST(KvfontOutputs, TheReportNamesTheFaceAsItWasGiven) {
    TempDirectory dir;
    const std::string face = "A face name of more than thirty-one bytes";
    const Outcome outcome =
        Kvfont({"make", "--face", face, "--ascii", "--allow-substitute", "-o", "/dev/null", "--report", "r.json"},
               dir.path());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\"" + face + "\""), std::string::npos) << outcome.out;
    EXPECT_NE(ReadText(dir / "r.json").find("\"requested\": \"" + face + "\""), std::string::npos);
}

TEST(KvfontOutputs, NamesThatWouldSteerTheTerminalAreShownHarmlessly) {
    TempDirectory dir;
    const Outcome outcome = Kvfont({"show", "bad\xFF\x1B[31mname\xC2\x9B.FNT", "-o", "x.png"}, dir.path());
    EXPECT_EQ(outcome.status, 2);
    ExpectOneErrorLine(outcome, "bad\uFFFD [31mname\uFFFD.FNT");
}

}  // namespace
}  // namespace typoran::cli

namespace typoran::cli {
namespace {

TEST(KvfontOutputs, AnExportThatCannotWriteOneGlyphNamesItAndLeavesNoTemporaryFile) {
    TempDirectory dir;
    fs::create_directories(dir / "glyphs" / "U+0141.png");
    const Outcome outcome = Kvfont({"show", "--base", "--range", "U+0100-U+01FF", "--export", "glyphs"}, dir.path());
    EXPECT_EQ(outcome.status, 2);
    ExpectOneErrorLine(outcome, "U+0141.png\": Is a directory");
    for (const auto& entry : fs::directory_iterator(dir / "glyphs"))
        EXPECT_TRUE(entry.path().filename().string().starts_with("U+")) << entry.path();
}

}  // namespace
}  // namespace typoran::cli
