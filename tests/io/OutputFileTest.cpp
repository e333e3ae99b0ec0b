// The durable write path on its own: what is kept of an older file, names
// at the length limit, outputs committed together, and what a signal
// leaves behind.

#include "io/OutputFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using testing_support::ReadWholeFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

std::vector<unsigned char> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Every test runs twice: with temporary files that have no name until
// they are complete, and with named ones, as on file systems that cannot
// make the former.
class OutputFileTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { testing_hooks::UseNamedTemporaryFilesOnly(GetParam()); }
    void TearDown() override { testing_hooks::UseNamedTemporaryFilesOnly(false); }
    bool Named() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, OutputFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Named" : "Anonymous"; });

Expected<> WriteAndCommit(const std::filesystem::path& path, std::string_view text) {
    auto output = OutputFile::Create(path);
    if (!output) return output.failure();
    TYPORAN_TRY(output->Write(text));
    return output->Commit();
}

TEST_P(OutputFileTest, AReplacedFileKeepsItsModeButNeverSetuidOrSetgid) {
    TempDirectory dir;
    const struct { mode_t older, kept; } cases[] = {{0600, 0600}, {0640, 0640}, {04755, 0755}, {02775, 0775}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << c.older);
        WriteWholeFile(dir / "file", Bytes("old"));
        ASSERT_EQ(::chmod((dir / "file").c_str(), c.older), 0);
        ASSERT_TRUE(WriteAndCommit(dir / "file", "new"));
        struct stat replaced {};
        ASSERT_EQ(::stat((dir / "file").c_str(), &replaced), 0);
        EXPECT_EQ(replaced.st_mode & 07777, c.kept);
        EXPECT_EQ(ReadWholeFile(dir / "file"), Bytes("new"));
    }
}

TEST_P(OutputFileTest, AFileReplacedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
    TempDirectory dir;
    WriteWholeFile(dir / "theirs", Bytes("old"));
    ASSERT_EQ(::chown((dir / "theirs").c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod((dir / "theirs").c_str(), 0600), 0);
    ASSERT_TRUE(WriteAndCommit(dir / "theirs", "new"));
    struct stat replaced {};
    ASSERT_EQ(::stat((dir / "theirs").c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_uid, 4321u);
    EXPECT_EQ(replaced.st_gid, 4322u);
    EXPECT_EQ(replaced.st_mode & 07777, 0600u) << "its owner can still read it";
}

TEST_P(OutputFileTest, NamesOfEveryLegalLengthCanBeWritten) {
    TempDirectory dir;
    for (std::size_t length : {1, 200, 242, 255}) {
        const std::string name(length, 'a');
        ASSERT_TRUE(WriteAndCommit(dir / name, "x")) << length;
        EXPECT_EQ(ReadWholeFile(dir / name), Bytes("x"));
    }
    EXPECT_EQ(dir.Entries().size(), 4u) << "no temporary file is left";
}

TEST_P(OutputFileTest, OutputsCommittedTogetherAppearOnlyWhenEveryOneIsComplete) {
    TempDirectory dir;
    WriteWholeFile(dir / "font", Bytes("old font"));
    {
        auto font = OutputFile::Create(dir / "font");
        ASSERT_TRUE(font);
        ASSERT_TRUE(font->Write(std::string_view("new font")));
        // A full disk under the second output: its bytes reach no disk.
        auto report = OutputFile::Create("/dev/full");
        ASSERT_TRUE(report) << report.failure().message;
        ASSERT_TRUE(report->Write(std::string_view("report"))) << "the stream holds it until the flush";
        OutputFile* both[] = {&*font, &*report};
        const auto committed = CommitTogether(both);
        ASSERT_FALSE(committed);
        EXPECT_NE(committed.failure().message.find("No space left on device"), std::string::npos)
            << committed.failure().message;
        EXPECT_EQ(ReadWholeFile(dir / "font"), Bytes("old font"));
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"font"}) << "the temporary file goes with its output";
}

TEST_P(OutputFileTest, AnOutputNeverCommittedLeavesNoTemporaryFile) {
    TempDirectory dir;
    WriteWholeFile(dir / "kept", Bytes("old"));
    {
        auto output = OutputFile::Create(dir / "kept");
        ASSERT_TRUE(output);
        ASSERT_TRUE(output->Write(std::string_view("half")));
        EXPECT_EQ(dir.Entries().size(), Named() ? 2u : 1u) << "a named temporary file is beside its target";
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept"});
    EXPECT_EQ(ReadWholeFile(dir / "kept"), Bytes("old"));
}

// Waits up to 30 seconds for `child` to end; a child that does not is
// killed, so a failure never hangs the suite. Gives its wait status.
int WaitWithDeadline(pid_t child) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "the child did not end within 30 s";
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status;
}

// Makes `bound` show what `directory` holds, in a mount namespace of this
// process's own (it goes with the process). False where the process may not.
bool BindMount(const std::filesystem::path& directory, const std::filesystem::path& bound) {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(directory.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

// Points standard error at `path` until it goes out of scope.
class StandardErrorTo {
public:
    explicit StandardErrorTo(const std::filesystem::path& path) : saved_(::dup(STDERR_FILENO)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~StandardErrorTo() {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StandardErrorTo(const StandardErrorTo&) = delete;
    StandardErrorTo& operator=(const StandardErrorTo&) = delete;

private:
    int saved_;
};

TEST(CheckDistinctFiles, RefusesAnOutputThatIsAnInputOrAnotherOutput) {
    // Standard error as a terminal's, a sink: the runner's may share a pipe
    // with standard output, which would refuse every "-" (next test).
    const StandardErrorTo sink("/dev/null");
    TempDirectory dir;
    WriteWholeFile(dir / "a", Bytes("a"));
    std::filesystem::create_symlink("a", dir / "link");
    std::filesystem::create_hard_link(dir / "a", dir / "hard");
    std::filesystem::create_symlink("made-by-the-link", dir / "dangling");
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_directory_symlink("sub", dir / "sublink");
    std::filesystem::create_directory(dir / "bound");
    const int onA = ::open((dir / "a").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(onA, 0);
    const std::string descriptorOnA = "/dev/fd/" + std::to_string(onA);
    using Paths = std::vector<std::filesystem::path>;
    const struct {
        Paths inputs, outputs;
        const char* refusal;            // nullptr: accepted
        bool throughBindMount = false;  // dir/bound shows dir/sub
    } cases[] = {
        {{}, {dir / "a", dir / "b"}, nullptr},
        {{}, {dir / "a", dir / "a"}, "also the output"},
        {{}, {dir / "new", dir / "." / "new"}, "also the output"},
        {{}, {dir / "a", dir / "link"}, "also the output"},
        {{}, {dir / "a", dir / "hard"}, "also the output"},
        {{}, {dir / "dangling", dir / "made-by-the-link"}, "also the output"},
        {{}, {dir / "sub" / "new", dir / "sublink" / "new"}, "also the output"},
        {{}, {dir / "sub" / "new", dir / "bound" / "new"}, "also the output", true},
        {{}, {dir / "sub" / "new", dir / "bound" / "other"}, nullptr, true},
        {{}, {"-", "-"}, "also the output"},
        {{}, {"-", "/dev/stdout"}, "also the output"},
        {{}, {"/dev/fd/1", "-"}, "also the output"},
        {{}, {"-", "/proc/self/fd/1"}, "also the output"},
        {{}, {dir / "a", descriptorOnA}, "also the output"},
        {{}, {"/dev/null", "/dev/null"}, nullptr},
        {{dir / "a"}, {dir / "link"}, "is the input"},
        {{dir / "a"}, {descriptorOnA}, "is the input"},
        {{dir / "a"}, {"-"}, nullptr},
        {{"/dev/null"}, {"/dev/null"}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outputs.front().string() + " " + c.outputs.back().string());
        if (c.throughBindMount) {
            // In a child of its own mount namespace; it tells by its status.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                if (!BindMount(dir / "sub", dir / "bound")) std::_Exit(77);
                const auto checked = CheckDistinctFiles(c.inputs, c.outputs);
                const bool asWanted = c.refusal == nullptr
                                          ? bool(checked)
                                          : !checked && checked.failure().message.find(c.refusal) != std::string::npos;
                std::_Exit(asWanted ? 0 : 1);
            }
            const int status = WaitWithDeadline(child);
            ASSERT_TRUE(WIFEXITED(status));
            if (WEXITSTATUS(status) == 77) {
                std::cout << "[ SKIPPED  ] a bind mount needs a process that may mount\n";
                continue;
            }
            EXPECT_EQ(WEXITSTATUS(status), 0);
            continue;
        }
        const auto checked = CheckDistinctFiles(c.inputs, c.outputs);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(checked) << checked.failure().message;
        } else {
            ASSERT_FALSE(checked);
            EXPECT_NE(checked.failure().message.find(c.refusal), std::string::npos) << checked.failure().message;
        }
    }
    ::close(onA);
}

// An output written straight through into the file standard error goes
// to would hold its messages too; one replaced through a temporary file
// would not.
TEST(CheckDistinctFiles, RefusesAnOutputWrittenThroughIntoTheFileOfStandardError) {
    TempDirectory dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    using Paths = std::vector<std::filesystem::path>;
    using Strings = std::vector<std::string>;
    {
        const StandardErrorTo file(dir / "err");
        const int onErr = ::open((dir / "err").c_str(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(onErr, 0);
        for (const std::string& path : Strings{"/dev/stderr", "/proc/self/fd/2", "/dev/fd/" + std::to_string(onErr)}) {
            SCOPED_TRACE(path);
            const auto checked = CheckDistinctFiles({}, Paths{path});
            ASSERT_FALSE(checked);
            EXPECT_NE(checked.failure().message.find("standard error goes to the same file"), std::string::npos)
                << checked.failure().message;
        }
        ::close(onErr);
        EXPECT_TRUE(CheckDistinctFiles({}, Paths{dir / "err"})) << "replaced, not written into";
    }
    const StandardErrorTo sink("/dev/null");
    EXPECT_TRUE(CheckDistinctFiles({}, Paths{"/dev/stderr"})) << "a sink is no file";
}

// A child process that holds temporary files open, as a long write does,
// until a signal ends it: the files go with it, and the status is the
// signal's.
TEST_P(OutputFileTest, ATerminatingSignalRemovesTheTemporaryFilesInProgress) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        struct sigaction current {};
        ASSERT_EQ(::sigaction(signal, nullptr, &current), 0);
        // A signal the test was started ignoring (nohup) stays ignored.
        if (current.sa_handler == SIG_IGN) continue;
        TempDirectory dir;
        WriteWholeFile(dir / "kept", Bytes("old"));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto first = OutputFile::Create(dir / "kept");
            auto second = OutputFile::Create(dir / "new");
            if (!first || !second) std::_Exit(10);
            (void)first->Write(std::string_view("partial"));
            if (::write(ready[1], "r", 1) != 1) std::_Exit(11);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(dir.Entries().size(), Named() ? 3u : 1u);
        ASSERT_EQ(::kill(child, signal), 0);
        const int status = WaitWithDeadline(child);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept"});
        EXPECT_EQ(ReadWholeFile(dir / "kept"), Bytes("old"));
    }
}

// Waits up to 30 seconds for a byte on `fd`; false when none came.
bool ReadyWithinDeadline(int fd) {
    pollfd ready{fd, POLLIN, 0};
    char byte = 0;
    return ::poll(&ready, 1, 30'000) == 1 && ::read(fd, &byte, 1) == 1;
}

std::vector<std::string> TemporaryFilesIn(const TempDirectory& dir) {
    std::vector<std::string> found;
    for (const std::string& name : dir.Entries())
        if (name.starts_with(".typoran-")) found.push_back(name);
    return found;
}

// Many threads replacing files at once, as an export over an earlier one
// does, each file given a temporary name for a moment: a signal at any
// moment leaves each file old or new and no temporary file, however the
// moments of the threads and the signal's handler fall.
TEST_P(OutputFileTest, ASignalAmidThreadsReplacingFilesLeavesNoTemporaryFile) {
    constexpr int kThreads = 8;
    for (int delay : {0, 1, 2, 5, 10, 20, 50}) {
        SCOPED_TRACE(testing::Message() << delay << " ms");
        TempDirectory dir;
        std::vector<std::string> names;
        for (int t = 0; t < kThreads; ++t) {
            names.push_back("file" + std::to_string(t));
            WriteWholeFile(dir / names.back(), Bytes("old"));
        }
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Gone with the test, should it end first.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    // Until the signal ends the process.
                    for (;;) {
                        auto output = OutputFile::Create(dir / names[t], Durability::Deferred);
                        if (!output || !output->Write(std::string_view("new")) || !output->Commit()) std::_Exit(10);
                        if (t == 0 && ready[1] >= 0) {
                            if (::write(ready[1], "r", 1) != 1) std::_Exit(11);
                            ready[1] = -1;
                        }
                    }
                });
            for (;;) ::pause();
        }
        ::close(ready[1]);
        const bool started = ReadyWithinDeadline(ready[0]);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ASSERT_EQ(::kill(child, SIGTERM), 0);
        const int status = WaitWithDeadline(child);
        ASSERT_TRUE(started);
        ASSERT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(TemporaryFilesIn(dir), std::vector<std::string>{});
        for (const std::string& name : names) {
            const auto bytes = ReadWholeFile(dir / name);
            EXPECT_TRUE(bytes == Bytes("old") || bytes == Bytes("new")) << name;
        }
    }
}

// A writer killed outright (SIGKILL) while its temporary file has a name
// leaves it; a later process's first write into that directory removes it
// once that writer is gone, and not before.
TEST_P(OutputFileTest, TheStrayOfAKilledWriterGoesWithTheNextWriteOnceTheWriterIsGone) {
    TempDirectory dir;
    WriteWholeFile(dir / "kept", Bytes("old"));
    // A writer that stops for good the moment its temporary file is named.
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never left stopped by a test that ended
        testing_hooks::OnTemporaryFileNamed([] { ::raise(SIGSTOP); });
        (void)WriteAndCommit(dir / "kept", "new");
        std::_Exit(12);
    }
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::waitpid(writer, &status, WNOHANG | WUNTRACED) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!WIFSTOPPED(status)) ::kill(writer, SIGKILL);
    ASSERT_TRUE(WIFSTOPPED(status)) << status;
    const std::vector<std::string> stray = TemporaryFilesIn(dir);
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_NE(stray[0].find("-" + std::to_string(writer) + "-"), std::string::npos) << stray[0];

    // Each later write in a process of its own, as each run of a program.
    auto writeInAnotherProcess = [&](const char* name) {
        const pid_t other = ::fork();
        if (other == 0) std::_Exit(WriteAndCommit(dir / name, "other") ? 0 : 1);
        const int otherStatus = WaitWithDeadline(other);
        return WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 0;
    };
    ASSERT_TRUE(writeInAnotherProcess("while-stopped"));
    EXPECT_EQ(TemporaryFilesIn(dir), stray) << "its writer still lives";

    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    const int killed = WaitWithDeadline(writer);
    ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
    EXPECT_EQ(TemporaryFilesIn(dir), stray) << "SIGKILL leaves it";
    ASSERT_TRUE(writeInAnotherProcess("after"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"after", "kept", "while-stopped"}));
    EXPECT_EQ(ReadWholeFile(dir / "kept"), Bytes("old"));
}

}  // namespace
}  // namespace typoran
