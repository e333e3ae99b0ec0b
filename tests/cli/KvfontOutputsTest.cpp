// Where kvfont's outputs go, run as a user runs them: every kind of target
// for each kind of output, outputs that would destroy each other or an
// input, limits and signals, and a desktop without a usable font.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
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

// Standard error sent where an output written straight through goes
// (`-o - >f 2>&1`, one pipe for both, /dev/stderr): a message would land
// inside the output, and one left unsaid would hide a failure, so it is
// refused in one line, which goes there, before any work.
TEST(KvfontOutputs, AnOutputIntoTheFileOfStandardErrorIsRefused) {
    for (const OutputKind& output : kOutputs) {
        SCOPED_TRACE(output.name);
        TempDirectory dir;
        const struct {
            const char* target;
            const char* redirections;
            bool toStandardOutput;  // where the captured message is
        } cases[] = {
            {"-", "2>&1", true},
            {"/dev/stdout", "2>&1", true},
            {"-", "2>&1 | cat", true},
            {"/dev/stderr", "", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.target) + " " + c.redirections);
            const Outcome outcome = Kvfont(output.args(c.target), dir.path(), "", c.redirections);
            Outcome message = outcome;
            if (c.toStandardOutput) message.err = outcome.out;
            ExpectOneErrorLine(message, "standard error goes to the same file");
            // A pipeline's status is its last command's.
            if (std::string_view(c.redirections).find('|') == std::string_view::npos) {
                EXPECT_EQ(outcome.status, 2);
            }
            EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
        }
        // A sink both may share: /dev/null, as scripts silence a command.
        const Outcome silenced = Kvfont(output.args("-"), dir.path(), "", ">/dev/null 2>&1");
        EXPECT_EQ(silenced.status, 0);
    }
}

TEST(KvfontOutputs, AnOutputThatWouldDestroyAnInputOrAnotherOutputIsRefusedBeforeAnyWork) {
    TempDirectory dir;
    const Outcome base = Kvfont({"basic"}, dir.path());
    ASSERT_EQ(base.status, 0);
    fs::rename(dir / "KVFONT(기본폰트).FNT", dir / "mine.FNT");
    fs::create_symlink("mine.FNT", dir / "link.FNT");
    fs::create_symlink("made.FNT", dir / "dangling.FNT");
    // A font file in an export directory, under a name the export writes.
    fs::create_directory(dir / "e");
    fs::copy_file(dir / "mine.FNT", dir / "e" / "U+0041.png");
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
        {{"check", "mine.FNT", "--face", "NanumGothic", "-o", "link.FNT"}, "is the input"},
        {{"make", "--face", "NanumGothic", "-o", "dangling.FNT", "--report", "made.FNT"}, "also the output"},
        {{"make", "--face", "NanumGothic", "-o", "-", "--report", "/dev/stdout"}, "also the output"},
        {{"make", "--face", "NanumGothic", "-o", "/proc/self/fd/1", "--report", "-"}, "also the output"},
        {{"show", "e/U+0041.png", "--range", "U+0041", "--export", "e"}, "is the input"},
        {{"show", "mine.FNT", "--range", "U+0040-U+0042", "-o", "e/U+0042.png", "--export", "e"}, "also the output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, c.part);
        EXPECT_EQ(dir.Entries(), before);
        EXPECT_EQ(ReadWholeFile(dir / "mine.FNT"), mine);
        EXPECT_EQ(ReadWholeFile(dir / "e" / "U+0041.png"), mine);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "e"), fs::directory_iterator()), 1);
    }
}

// A blank FAT12 file system of 1.44 MB, as a floppy is formatted: FAT
// folds case, as the player's card does.
std::vector<unsigned char> BlankFatImage() {
    constexpr std::size_t kSector = 512, kSectors = 2880, kSectorsPerFat = 9;
    std::vector<unsigned char> image(kSector * kSectors);
    // clang-format off
    const unsigned char boot[] = {
        0xEB, 0x3C, 0x90, 'T', 'Y', 'P', 'O', 'R', 'A', 'N', ' ',
        0x00, 0x02,  // bytes per sector
        0x01,        // sectors per cluster
        0x01, 0x00,  // reserved sectors: the boot sector
        0x02,        // file allocation tables
        0xE0, 0x00,  // root directory entries
        0x40, 0x0B,  // sectors
        0xF0,        // media
        0x09, 0x00,  // sectors per table
        0x12, 0x00,  // sectors per track
        0x02, 0x00,  // heads
        0, 0, 0, 0, 0, 0, 0, 0,  // hidden sectors, sectors beyond 65,535
        0x00, 0x00, 0x29, 0x78, 0x56, 0x34, 0x12,  // drive, reserved, signature, serial number
        'N', 'O', ' ', 'N', 'A', 'M', 'E', ' ', ' ', ' ', ' ', 'F', 'A', 'T', '1', '2', ' ', ' ', ' '};
    // clang-format on
    std::copy(std::begin(boot), std::end(boot), image.begin());
    image[510] = 0x55;
    image[511] = 0xAA;
    for (std::size_t table = 0; table < 2; ++table) {
        const std::size_t at = kSector * (1 + table * kSectorsPerFat);
        image[at] = 0xF0;
        image[at + 1] = image[at + 2] = 0xFF;
    }
    return image;
}

// What a check that mounts a file system of its own found.
struct MountedCheck {
    bool mounted = false;  // false: it could not mount here (not root, no such file system)
    std::string wrong;     // what went wrong, a line each; empty when nothing did
};

// Runs `check` in a child process with a mount namespace of its own, so
// that what it mounts is seen by nobody else and goes with it; `check`
// mounts (giving false where it cannot) and adds a line to `wrong` for
// each thing that is not as it should be. Waits with a deadline.
MountedCheck InItsOwnMountNamespace(const std::function<bool(std::string& wrong)>& check) {
    TempDirectory results;
    const fs::path wrongFile = results / "wrong";
    const pid_t child = ::fork();
    if (child < 0) return {true, "fork failed"};
    if (child == 0) {
        std::string wrong;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            !check(wrong))
            std::_Exit(77);
        WriteText(wrongFile, wrong);
        std::_Exit(0);
    }
    int status = 0;
    const auto deadline = Clock::now() + 8 * testing_support::kPatience;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return {true, "the child did not end in time"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return {false, ""};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {true, "the child ended with " + std::to_string(status)};
    return {true, ReadText(wrongFile)};
}

// On a FAT file system, where "in.FNT" and "IN.FNT" are one file: an
// output spelled like the input or like another output, apart only by
// case, is refused before it replaces the other. Run where the test may
// mount a loop device (root, a kernel with vfat).
TEST(KvfontOutputs, OnAFileSystemThatFoldsCaseSpellingsApartInCaseAreOneFile) {
    TempDirectory dir, mount;
    const Outcome made = Kvfont({"make", "--face", "NanumGothic", "--ascii", "-o", "in.FNT"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    const auto input = ReadWholeFile(dir / "in.FNT");
    testing_support::WriteWholeFile(dir / "fat.img", BlankFatImage());

    const MountedCheck checked = InItsOwnMountNamespace([&](std::string& wrong) {
        const std::string mountIt =
            "mount -o loop " + Quote((dir / "fat.img").string()) + " " + Quote(mount.path().string()) + " 2>/dev/null";
        if (std::system(mountIt.c_str()) != 0) return false;
        const auto expect = [&](bool holds, const std::string& what) {
            if (!holds) wrong += what + "\n";
        };
        testing_support::WriteWholeFile(mount / "in.FNT", input);
        fs::create_directory(mount / "empty");
        const struct {
            std::vector<std::string> args;
            fs::path directory;
            const char* refusal;
        } cases[] = {
            {{"show", "in.FNT", "--text", "abc", "-o", "IN.FNT"}, mount.path(), "is the input"},
            {{"show", "IN.FNT", "--text", "abc", "-o", "in.fnt"}, mount.path(), "is the input"},
            {{"make", "--face", "NanumGothic", "--ascii", "-o", "a.FNT", "--report", "A.FNT"},
             mount.path(),
             "also the output"},
            {{"make", "--face", "NanumGothic", "--ascii", "-o", "a.FNT", "--report", "A.FNT"},
             mount / "empty",
             "also the output"},
        };
        for (const auto& c : cases) {
            const Outcome outcome = Kvfont(c.args, c.directory);
            const std::string run = Describe(c.args) + " in " + c.directory.string() + ": ";
            expect(outcome.status == 2, run + "status " + std::to_string(outcome.status));
            expect(outcome.err.find(c.refusal) != std::string::npos, run + outcome.err);
            expect(ReadWholeFile(mount / "in.FNT") == input, run + "in.FNT changed");
        }
        expect(fs::is_empty(mount / "empty"), "something was written into empty/");
        // Names apart in more than case are still written.
        const Outcome control =
            Kvfont({"make", "--face", "NanumGothic", "--ascii", "-o", "b.FNT", "--report", "b.json"}, mount.path());
        expect(control.status == 0, "make -o b.FNT --report b.json: " + control.err);
        return true;
    });
    if (!checked.mounted) GTEST_SKIP() << "this machine cannot mount a FAT image here (root and vfat needed)";
    EXPECT_EQ(checked.wrong, "");
}

// A standard descriptor closed when kvfont starts stays closed to every
// output: "-" there is refused, and no file of kvfont's takes its number
// (the report went into the font once).
TEST(KvfontOutputs, AStandardDescriptorClosedAtStartIsNoOutput) {
    TempDirectory dir;
    const std::vector<std::string> make{"make", "--face", "NanumGothic", "--ascii", "-o", "side.FNT"};
    const struct {
        std::vector<std::string> more;
        const char* redirections;
    } cases[] = {
        {{"--report", "-"}, ">&-"},
        {{"--report", "/dev/stdout"}, ">&-"},
        {{"--report", "/proc/self/fd/1"}, ">&-"},
        {{"--report", "/dev/stderr"}, "2>&-"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = make;
        args.insert(args.end(), c.more.begin(), c.more.end());
        SCOPED_TRACE(Describe(args) + " " + c.redirections);
        const Outcome outcome = Kvfont(args, dir.path(), "", c.redirections);
        EXPECT_EQ(outcome.status, 2);
        // With standard error closed there is no line to read.
        if (std::string_view(c.redirections) == ">&-") ExpectOneErrorLine(outcome, "Bad file descriptor");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{}) << "the font waits for its report";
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
// Starts kvfont with `args`, with the three signals at their defaults, as
// from a terminal, whatever the test runner inherited. Gives its process
// id, or -1.
pid_t SpawnKvfont(const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(KVFONT_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, s);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    if (::posix_spawn(&child, KVFONT_PROGRAM, nullptr, &attributes, argv.data(), environ) != 0) child = -1;
    posix_spawnattr_destroy(&attributes);
    return child;
}

TEST(KvfontOutputs, ASignalWhileWritingLeavesOnlyWhatWasThereBefore) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempDirectory dir;
        WriteWholeFile(dir / "font.FNT", Bytes("old"));
        ASSERT_EQ(::mkfifo((dir / "report").c_str(), 0600), 0);
        const pid_t child = SpawnKvfont({"make", "--face", "NanumGothic", "--ascii", "-o", (dir / "font.FNT").string(),
                                         "--report", (dir / "report").string()});
        ASSERT_GT(child, 0);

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

// An export over an earlier one replaces each picture through a
// temporary name, on several threads: a signal at any moment of it leaves
// every picture old or new and no temporary file.
TEST(KvfontOutputs, AnExportInterruptedOverAnEarlierOneLeavesNoTemporaryFile) {
    TempDirectory dir;
    const std::vector<std::string> exportAll{"show",          "--base",   "--range",
                                             "U+AC00-U+D7A3", "--export", (dir / "ex").string()};
    ASSERT_EQ(Kvfont(exportAll, dir.path()).status, 0);
    const auto pictures = std::distance(fs::directory_iterator(dir / "ex"), fs::directory_iterator());
    for (int moment : {0, 50, 200, 500}) {
        SCOPED_TRACE(testing::Message() << "SIGTERM after " << moment << " ms");
        const pid_t child = SpawnKvfont(exportAll);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment));
        ::kill(child, SIGTERM);
        int status = 0;
        if (!WaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; })) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            FAIL() << "kvfont did not end on the signal";
        }
        EXPECT_TRUE(WIFSIGNALED(status) ? WTERMSIG(status) == SIGTERM : WEXITSTATUS(status) == 0) << status;
        std::vector<std::string> strays;
        for (const auto& entry : fs::directory_iterator(dir / "ex"))
            if (!entry.path().filename().string().starts_with("U+")) strays.push_back(entry.path().filename());
        EXPECT_EQ(strays, std::vector<std::string>{});
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "ex"), fs::directory_iterator()), pictures);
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
        // The same fonts for a build without fontconfig: none, or the broken one.
        const std::string folders = config == emptyConfig ? "" : fonts.path().string();
        const Outcome outcome =
            Kvfont({"make", "--face", "NanumGothic", "--report", "n.json"}, dir.path(),
                   "export FONTCONFIG_FILE=" + Quote(config) + "; export TYPORAN_FONT_DIRS=" + Quote(folders) + ";");
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, "face \"NanumGothic\"");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{});
    }
}

// A fontconfig configuration of the tests' font directories whose only
// cache directory is `directory`/cache, so that a run under a limit can
// write nothing anywhere else (never the system's caches); with `warm`,
// that directory starts as a copy of the cache directory `warm`.
std::string FontConfigurationOfItsOwn(const fs::path& directory, const fs::path& warm = {}) {
    const char* tests = std::getenv("FONTCONFIG_FILE");
    EXPECT_NE(tests, nullptr);
    std::string dirs;
    if (tests != nullptr) {
        const std::string text = ReadText(tests);
        for (std::size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>", at + 1))
            dirs += "  " + text.substr(at, text.find("</dir>", at) + 6 - at) + "\n";
    }
    const fs::path cache = directory / "cache";
    if (!warm.empty()) fs::copy(warm, cache, fs::copy_options::recursive);
    const fs::path file = directory / "fonts.conf";
    WriteText(file, "<?xml version=\"1.0\"?>\n<fontconfig>\n" + dirs + "  <cachedir>" + cache.string() +
                        "</cachedir>\n</fontconfig>\n");
    return "export FONTCONFIG_FILE=" + Quote(file.string()) + ";";
}

// kvfont faces with fontconfig's own cache in `fonts`, under a limit of
// `kilobytes` of address space (none for 0).
Outcome FacesWithCacheIn(const fs::path& fonts, const fs::path& dir, int kilobytes) {
    std::string setup = "export FONTCONFIG_FILE=" + Quote((fonts / "fonts.conf").string()) + ";";
    if (kilobytes > 0) setup += " ulimit -v " + std::to_string(kilobytes) + ";";
    return Kvfont({"faces"}, dir, setup);
}

TEST(KvfontOutputs, ExhaustedMemoryEndsInOneLineNeverACoreDump) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a limit of virtual memory";
#endif
#if !defined(TYPORAN_FONTCONFIG)
    GTEST_SKIP() << "the runs start from fontconfig's caches; this build matches fonts without fontconfig";
#endif
    // The caches every limited run starts from, read whole once, and what
    // faces lists with them.
    TempDirectory warm, dir;
    FontConfigurationOfItsOwn(warm.path());
    const Outcome listed = FacesWithCacheIn(warm.path(), dir.path(), 0);
    ASSERT_EQ(listed.status, 0) << listed.err;
    ASSERT_NE(listed.out.find("Noto Sans CJK KR"), std::string::npos) << listed.out;
    // From far too little for the font image and the rendering buffers to
    // enough for one worker but not for many, then for some workers but not
    // all; glibc's allocator, fontconfig's matching (FcFontMatch on a worker,
    // FcConfigSubstituteWithPat) and the C++ runtime used to end the process
    // anywhere in between. A list that comes out is the whole list. A
    // command that succeeded under a limit succeeds under every larger one:
    // short of memory, fewer workers draw (a CJK collection failed between
    // 220 and 320 MB where 210 MB sufficed).
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> made;  // what a run that succeeds leaves
    } commands[] = {
        {{"make", "--face", "NanumGothic"}, {"KVFONT(NanumGothic).FNT"}},
        // Drawn plain: the collection's size is what this run is for, and a
        // legible make of it under a limit that leaves one worker takes
        // minutes on a loaded machine.
        {{"make", "--face", "Noto Sans CJK KR", "--plain"}, {"KVFONT(Noto Sans CJK KR).FNT"}},
        {{"faces"}, {}},
        {{"compare", "--face", "NanumGothic", "-o", "c.png"}, {"c.png"}},
    };
    const int limits[] = {17'000,  20'000,  23'000,  25'000,  30'000,  35'000,  40'000,  60'000, 100'000,
                          140'000, 200'000, 220'000, 240'000, 260'000, 280'000, 300'000, 320'000};
    for (const auto& command : commands) {
        int succeededUnder = 0;  // the lowest limit that sufficed
        for (const int kilobytes : limits) {
            SCOPED_TRACE(Describe(command.args) + " under " + std::to_string(kilobytes) + " kB");
            TempDirectory run, fonts;
            const auto attempt = [&] {
                return Kvfont(command.args, run.path(),
                              FontConfigurationOfItsOwn(fonts.path(), warm / "cache") + " ulimit -v " +
                                  std::to_string(kilobytes) + ";");
            };
            Outcome outcome = attempt();
            // Short of memory under a limit larger than one that sufficed:
            // the system itself (no swap, its overcommit heuristic) may have
            // refused the memory while other programs held theirs, so the
            // command is tried once more; a limit that truly does not
            // suffice fails again.
            if (outcome.status == 2 && succeededUnder != 0) outcome = attempt();
            if (outcome.status == 0) {
                if (succeededUnder == 0) succeededUnder = kilobytes;
                EXPECT_EQ(run.Entries(), command.made);
                if (command.args.front() == "faces") {
                    EXPECT_EQ(outcome.out, listed.out);
                }
                // At most a note that fewer workers could draw.
                if (!outcome.err.empty())
                    ExpectOneErrorLine(outcome, "could not start more threads or give them memory");
                continue;
            }
            EXPECT_EQ(succeededUnder, 0) << "it succeeded under " << succeededUnder << " kB: " << outcome.err;
            EXPECT_EQ(outcome.status, 2) << outcome.err;
            ExpectOneErrorLine(outcome, "");
            EXPECT_EQ(run.Entries(), std::vector<std::string>{});
        }
    }
}

// Below about 17 MB of address space: the system's loader cannot map
// kvfont's libraries and ends the process (127) before kvfont runs; a little
// above, the libraries' own start-up ran short (TagLib's static objects),
// and the C++ runtime ended the process with SIGABRT before main. Every
// 20 kB through that band, each command in turn (before main they are
// alike), with no font configuration to copy: a run that gets as far as
// the fonts has its one line too.
TEST(KvfontOutputs, ALimitTooTightForTheLibrariesEndsInAStatusNeverASignal) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a limit of virtual memory";
#endif
    TempDirectory fonts;
    WriteText(fonts / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + (fonts / "cache").string() +
                                        "</cachedir></fontconfig>\n");
    const std::string noFonts = "export FONTCONFIG_FILE=" + Quote((fonts / "fonts.conf").string()) +
                                "; export TYPORAN_FONT_DIRS=" + Quote(fonts.path().string()) + ";";
    const std::vector<std::string> commands[] = {
        {"make", "--face", "NanumGothic"},
        {"faces"},
        {"compare", "--face", "NanumGothic", "-o", "c.png"},
        {"--version"},
    };
    std::size_t next = 0;
    for (int kilobytes = 13'000; kilobytes <= 17'000; kilobytes += 20) {
        const std::vector<std::string>& args = commands[next++ % std::size(commands)];
        SCOPED_TRACE(Describe(args) + " under " + std::to_string(kilobytes) + " kB");
        TempDirectory run;
        const Outcome outcome = Kvfont(args, run.path(), noFonts + " ulimit -v " + std::to_string(kilobytes) + ";");
        // The loader's own status, or a run that had room enough.
        if (outcome.status == 127 || outcome.status == 0) continue;
        ASSERT_EQ(outcome.status, 2) << outcome.err;
        ExpectOneErrorLine(outcome, "");
        EXPECT_EQ(run.Entries(), std::vector<std::string>{});
    }
}

TEST(KvfontOutputs, AMemoryLimitNeverLeavesACacheThatLacksFonts) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under a limit of virtual memory";
#endif
    // fontconfig scans the font directories of an empty cache and would keep
    // what it found; short of memory it leaves out the fonts it could not
    // read (the CJK collections), and every later run trusted that cache.
    TempDirectory dir, reference;
    FontConfigurationOfItsOwn(reference.path());
    const Outcome listed = FacesWithCacheIn(reference.path(), dir.path(), 0);
    ASSERT_EQ(listed.status, 0) << listed.err;
    ASSERT_NE(listed.out.find("Noto Sans CJK KR"), std::string::npos) << listed.out;
    for (const int kilobytes : {20'000, 30'720, 40'000, 60'000}) {
        SCOPED_TRACE(kilobytes);
        TempDirectory fonts;
        FontConfigurationOfItsOwn(fonts.path());
        const Outcome limited = FacesWithCacheIn(fonts.path(), dir.path(), kilobytes);
        if (limited.status == 0) {
            EXPECT_EQ(limited.out, listed.out);
        } else {
            EXPECT_EQ(limited.status, 2) << limited.err;
            ExpectOneErrorLine(limited, "out of memory");
        }
        // What the limited run left is whole, or nothing.
        const Outcome after = FacesWithCacheIn(fonts.path(), dir.path(), 0);
        EXPECT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(after.out, listed.out);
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

// An export that fails leaves no directory it made: every write refused
// (a file-size limit), or the disk full half-way (a small tmpfs, where the
// test may mount one). A directory that was there stays, with what it held.
TEST(KvfontOutputs, AFailedExportLeavesNoDirectoryItMade) {
    TempDirectory dir;
    fs::create_directory(dir / "kept");
    WriteText(dir / "kept" / "note.txt", "mine");
    for (const char* directory : {"made", "kept"}) {
        SCOPED_TRACE(directory);
        // No file may grow, but for the reader of standard error, which
        // lifts the limit for itself. SIGXFSZ is ignored, so a write past
        // the limit fails with EFBIG.
        const Outcome outcome =
            Kvfont({"show", "--base", "--range", "U+0041-U+0045", "--export", directory}, dir.path(),
                   "trap '' XFSZ; ulimit -S -f 0;", "2>&1 | { ulimit -S -f unlimited; cat; } >&2");
        ExpectOneErrorLine(outcome, "File too large");
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept"});
    EXPECT_EQ(ReadText(dir / "kept" / "note.txt"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "kept"), fs::directory_iterator()), 1);

    TempDirectory disk;
    const MountedCheck checked = InItsOwnMountNamespace([&](std::string& wrong) {
        // Room for a few dozen of the 256 pictures.
        if (::mount("tmpfs", disk.path().c_str(), "tmpfs", 0, "size=128k") != 0) return false;
        const Outcome outcome =
            Kvfont({"show", "--base", "--range", "U+0000-U+00FF", "--export", "glyphs"}, disk.path());
        if (outcome.status != 2 || outcome.err.find("No space left on device") == std::string::npos)
            wrong += "status " + std::to_string(outcome.status) + ": " + outcome.err + "\n";
        if (!fs::is_empty(disk.path())) wrong += "the full disk holds " + disk.Entries().front() + "\n";
        return true;
    });
    if (!checked.mounted) GTEST_SKIP() << "this machine cannot mount a small tmpfs here (root needed)";
    EXPECT_EQ(checked.wrong, "");
}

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
