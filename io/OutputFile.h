#pragma once
// The one durable write path of every output: font files, pictures,
// reports, exported glyphs. What an output's path names decides how it is
// written:
//
//   a new name or a regular file   a temporary file beside it, written,
//                                  flushed to the disk and renamed over it
//                                  only when complete; the older file's mode
//                                  (never its setuid/setgid bits), owner and
//                                  group are kept where the process may set
//                                  them
//   a symlink                      the file it names, in that way; the link
//                                  stays
//   a character device, FIFO,      written straight through, never replaced
//   socket or a file in /proc      (/dev/null, a pipe)
//   "-", /dev/stdout, /dev/fd/N,   that descriptor of the process, straight
//   /proc/self/fd/N                through at its position ("-" is standard
//                                  output); refused ("Bad file descriptor")
//                                  when it is closed, or was closed when the
//                                  program started (StandardDescriptors.h)
//   a directory, a read-only file  refused (a read-only file is the user's
//                                  way of keeping it, even from root)
//
// Until an output is committed its target keeps what it held; an output
// that is never committed removes its temporary file, and so do SIGINT,
// SIGTERM, SIGHUP and SIGPIPE (TemporaryFileRegistry.h). Where the file
// system allows it, the temporary file has no name at all until it is
// complete, and a new file takes its target's name directly; one that
// replaces an existing file is given a short temporary name for the moment
// between being complete and being renamed over it. Elsewhere (FAT, NFS)
// the temporary file is named from the start. A temporary name is
// `.typoran-PID-XXXXXXXX.tmp`, short so that every legal target name can be
// written. What no handler can clean up after, SIGKILL, a crash or a power
// cut while a temporary file has a name, leaves that file behind, complete
// or not, beside a target that is still whole; the first output of a later
// process into that directory removes it once its writer is gone
// (StrayTemporaryFiles.h).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "io/Failure.h"

namespace typoran {

// The path that names standard output.
inline constexpr std::string_view kStandardOutputPath = "-";

// Whether a finished output is flushed to the disk, with its directory, by
// itself (Synced), or left to the system after one SyncDirectory of its
// directory when many small outputs are done (Deferred): such a file is
// still complete or absent to every reader and whatever ends the program,
// but a crash of the system may lose the last ones written.
enum class Durability { Synced, Deferred };

class OutputFile {
public:
    // Opens the output `path` for writing as the table above says. Fails,
    // naming the file and the system's reason, when it cannot be written.
    static Expected<OutputFile> Create(const std::filesystem::path& path, Durability durability = Durability::Synced);

    // What Create would refuse, told without creating or opening anything:
    // for checking a command line before long work.
    static Expected<> Check(const std::filesystem::path& path);
    // Whether an output to `path` would be a file put in place when
    // complete, not one written straight through: such an output can be
    // created and written ahead of the work that finishes it, as opening it
    // waits for no reader.
    static bool IsPutInPlace(const std::filesystem::path& path);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    ~OutputFile();

    // The path as it was given, for messages.
    const std::filesystem::path& path() const { return path_; }
    // Written straight through: no temporary file, no positioned writes.
    bool IsStream() const { return replaced_.empty(); }

    // Writes `bytes` where the previous write ended.
    Expected<> Write(std::span<const std::uint8_t> bytes);
    Expected<> Write(std::string_view text);
    // Closes the stream and opens the temporary file again with mode "rb+",
    // for patching in place. Not for a stream.
    Expected<> Reopen();
    // Writes `bytes` at file offset `offset`; a write that goes where the
    // previous one ended skips the seek (seeking flushes the stream). Not
    // for a stream.
    Expected<> WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes);

    // The C stream, for writers that drive it themselves (libpng). A
    // failure of theirs is told through Fail().
    std::FILE* stream() { return stream_; }
    // Records that a write through stream() failed with `error` (errno);
    // the output then cannot be committed.
    Expected<> Fail(int error);

    // Syncs what is written so far to the disk, so that Finish has only
    // what follows to sync: for a writer that lays down most of a file
    // while other work goes on. Nothing for a stream or a Deferred output.
    Expected<> SyncSoFar();

    // Flushes and closes the output; for a Synced temporary file, fsync
    // first. Done by Commit when not done before.
    Expected<> Finish();
    // Finishes the output and puts it in place.
    Expected<> Commit();

private:
    friend Expected<> CommitTogether(std::span<OutputFile* const> outputs);

    OutputFile(std::filesystem::path path, Durability durability);
    Expected<> PutInPlace();
    void SyncItsDirectory() const;

    std::filesystem::path path_;       // as given
    std::filesystem::path replaced_;   // the file the temporary file replaces; empty for a stream
    std::filesystem::path temporary_;  // the temporary file's name; empty while it has none
    int fd_ = -1;                      // the temporary file
    std::FILE* stream_ = nullptr;      // over a copy of fd_, or over the stream itself
    int registration_ = -1;            // the token of TemporaryFileRegistry
    Durability durability_ = Durability::Synced;
    std::size_t position_ = 0;
    int error_ = 0;  // the first failure, errno
    bool finished_ = false;
    bool replacesExisting_ = false;  // the target existed when the output was created
    bool committed_ = false;
};

// Commits several outputs of one command together: each is finished
// first, and only when every one is complete are they renamed into place,
// with signals held back meanwhile. On a failure none is put in place.
Expected<> CommitTogether(std::span<OutputFile* const> outputs);

// Syncs `directory`, so that the names of the Deferred outputs committed
// into it last.
Expected<> SyncDirectory(const std::filesystem::path& directory);

// Whether `path` is standard output as an output: "-", /dev/stdout,
// /dev/fd/1, /proc/self/fd/1. A program that writes a file there prints
// nothing else on it.
bool IsStandardOutput(const std::filesystem::path& path);

// Refuses outputs that name one of the `inputs` or each other, by path or
// as the same file: a hard link, a symlink (dangling too: the file it would
// make), a directory reached another way (a symlink, a bind mount), or one
// descriptor named two ways ("-", /dev/stdout, /dev/fd/1, /proc/self/fd/1);
// writing one would destroy the other. Character devices (/dev/null, a
// terminal) are sinks any number of outputs may share. Fails with one line
// naming both. Refuses too an output written straight through into the
// file standard error goes to (`-o - >f 2>&1`, a pipe both go into): a
// message would land inside it, and a message left unsaid would hide a
// failure.
Expected<> CheckDistinctFiles(std::span<const std::filesystem::path> inputs,
                              std::span<const std::filesystem::path> outputs);

namespace testing_hooks {
// Makes every temporary file a named one, as on file systems that cannot
// make files without a name, so that tests reach that path too.
void UseNamedTemporaryFilesOnly(bool only);
// Calls `hook` (nullptr: nothing) each time a temporary file has just been
// given its name, so that a test can kill the process at that moment.
void OnTemporaryFileNamed(void (*hook)());
}  // namespace testing_hooks

}  // namespace typoran
