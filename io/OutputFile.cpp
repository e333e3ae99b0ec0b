#include "io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "io/CaseFolding.h"
#include "io/StandardDescriptors.h"
#include "io/StrayTemporaryFiles.h"
#include "io/TemporaryFileRegistry.h"

namespace typoran {

namespace fs = std::filesystem;

namespace {

// Symlinks followed before giving up, as the system does.
constexpr int kMaxSymlinkHops = 40;

enum class TargetKind { Replace, Stream, Descriptor };

// What an output's path names, decided before anything is created.
struct Target {
    TargetKind kind = TargetKind::Replace;
    fs::path replaced;    // Replace: the file to replace (its symlinks followed), which may not exist yet
    int descriptor = -1;  // Descriptor: the open descriptor of this process that the path names
    bool exists = false;
    struct stat status {};
};

Target StreamTarget() {
    Target target;
    target.kind = TargetKind::Stream;
    return target;
}

Target DescriptorTarget(int descriptor) {
    Target target;
    target.kind = TargetKind::Descriptor;
    target.descriptor = descriptor;
    return target;
}

// The descriptor that a path of this process's own names: "-",
// /dev/fd/N (where /dev/stdout leads), /proc/self/fd/N or the same under
// this process's id. Writing through a copy of it keeps its position and
// its append mode, as the shell's redirection set them. -1 for any other
// path.
int OwnDescriptor(const fs::path& path) {
    if (path == kStandardOutputPath) return STDOUT_FILENO;
    const std::string text = path.string();
    const std::string byId = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (std::string_view prefix : {std::string_view("/proc/self/fd/"), std::string_view("/dev/fd/"),
                                    std::string_view("/proc/thread-self/fd/"), std::string_view(byId)}) {
        if (!text.starts_with(prefix)) continue;
        const std::string number = text.substr(prefix.size());
        if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
            return -1;
        return std::stoi(number);
    }
    return -1;
}

fs::path DirectoryOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool IsStreamNode(mode_t mode) { return S_ISCHR(mode) || S_ISFIFO(mode) || S_ISSOCK(mode); }

// Files in /proc are no files to rename over: such an output is written
// through.
bool InProc(const fs::path& path) { return path.string().starts_with("/proc/"); }

// A descriptor of this process as an output: refused when it is not open,
// or when it was closed when the program started (a placeholder holds its
// number since, StandardDescriptors.h), as the shell would refuse `>&N`.
Expected<Target> DescriptorOutput(const fs::path& path, int descriptor) {
    if (WasClosedAtStart(descriptor) || ::fcntl(descriptor, F_GETFD) == -1) return FileFailure("write", path, EBADF);
    return DescriptorTarget(descriptor);
}

// A file in /proc, reached by its own path: written through, as what the
// system makes of it decides.
Expected<Target> ProcOutput(const fs::path& path, const fs::path& current) {
    struct stat status {};
    if (::stat(current.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return FileFailure("write", path, EISDIR);
        if (S_ISBLK(status.st_mode))
            return Failure{"Cannot write \"" + path.string() + "\": it is a block device, not a file"};
    }
    return StreamTarget();
}

Expected<Target> Resolve(const fs::path& path) {
    if (path.empty()) return FileFailure("write", path, ENOENT);

    // Follow the links by hand: to a descriptor of this process
    // (/dev/stdout), or to the file that is to be replaced, which may be a
    // new name or the end of a dangling link.
    Target target;
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        if (const int descriptor = OwnDescriptor(current); descriptor >= 0) return DescriptorOutput(path, descriptor);
        if (InProc(current)) return ProcOutput(path, current);
        struct stat link {};
        if (::lstat(current.c_str(), &link) != 0) {
            if (errno != ENOENT) return FileFailure("write", path, errno);
            break;
        }
        if (!S_ISLNK(link.st_mode)) {
            target.exists = true;
            target.status = link;
            break;
        }
        if (hops == kMaxSymlinkHops) return FileFailure("write", path, ELOOP);
        std::error_code error;
        const fs::path next = fs::read_symlink(current, error);
        if (error) return FileFailure("write", path, error.value());
        current = next.is_absolute() ? next : DirectoryOf(current) / next;
    }
    target.replaced = current;

    if (target.exists) {
        const mode_t mode = target.status.st_mode;
        if (S_ISDIR(mode)) return FileFailure("write", path, EISDIR);
        if (S_ISBLK(mode)) return Failure{"Cannot write \"" + path.string() + "\": it is a block device, not a file"};
        if (IsStreamNode(mode)) {
            if (::access(current.c_str(), W_OK) != 0) return FileFailure("write", path, errno);
            return StreamTarget();
        }
        if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            return Failure{"Cannot write \"" + path.string() + "\": the file is read-only"};
        if (::access(current.c_str(), W_OK) != 0) return FileFailure("write", path, errno);
    }
    const fs::path directory = DirectoryOf(current);
    struct stat directoryStatus {};
    if (::stat(directory.c_str(), &directoryStatus) != 0) return FileFailure("write", path, errno);
    if (!S_ISDIR(directoryStatus.st_mode)) return FileFailure("write", path, ENOTDIR);
    if (::access(directory.c_str(), W_OK | X_OK) != 0) return FileFailure("write", path, errno);
    return target;
}

// A file that replaces an older one keeps its owner and group where the
// process may set them (root may; others only a group they belong to),
// then its permission bits without setuid, setgid and sticky.
void TakeOverOwnership(int fd, const struct stat& older) {
    // Where fchown is refused the file keeps this process's owner and
    // group: nothing to report, so its result is only looked at.
    if (::geteuid() == 0) {
        if (::fchown(fd, older.st_uid, older.st_gid) != 0) {}
    } else if (older.st_gid != ::getegid()) {
        if (::fchown(fd, static_cast<uid_t>(-1), older.st_gid) != 0) {}
    }
    ::fchmod(fd, older.st_mode & 0777);
}

bool namedTemporaryFilesOnly = false;
void (*onTemporaryFileNamed)() = nullptr;

// A temporary file has just been given its name (a test stops or kills
// the process here).
void TemporaryFileNamed() {
    if (onTemporaryFileNamed != nullptr) onTemporaryFileNamed();
}

// Whether a file without a name (O_TMPFILE) can later be given one: that
// goes through /proc/self/fd.
bool CanNameAnonymousFiles() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available && !namedTemporaryFilesOnly;
}

// Opens a temporary file in `directory`, held (StrayTemporaryFiles.h).
// Where the file system can, the file has no name at all until it is
// complete (O_TMPFILE): until then nothing is left of it whatever ends the
// process, even SIGKILL or a power cut. Else (FAT, as on the player's own
// storage, or NFS) it has a short name and is registered for removal on a
// signal, with signals held back in between so that none can leave it
// behind. Gives the descriptor, and the name and registration of a named
// file.
int OpenTemporaryFile(const fs::path& directory, fs::path& named, int& registration, int& error) {
    if (CanNameAnonymousFiles()) {
        // 0666 under the user's umask, as any new file of theirs.
        const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) {
            HoldTemporaryFile(fd);
            return fd;
        }
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            error = errno;
            return -1;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        named = TemporaryName(directory);
        SignalsDeferred deferred;
        const int fd = ::open(named.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            HoldTemporaryFile(fd);
            registration = RegisterTemporaryFile(named.c_str());
            TemporaryFileNamed();
            return fd;
        }
        if (errno != EEXIST) {
            error = errno;
            return -1;
        }
    }
    error = EEXIST;
    return -1;
}

// Gives the file without a name behind `fd` the name `path`; fails with
// EEXIST when the name is taken.
int LinkAnonymousFile(int fd, const fs::path& path) {
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A stream of its own over `fd`, from the file's start; the descriptor
// stays the output's.
std::FILE* StreamOver(int fd, const char* mode, int& error) {
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0 || ::lseek(copy, 0, SEEK_SET) != 0) {
        error = errno;
        if (copy >= 0) ::close(copy);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(copy, mode);
    if (stream == nullptr) {
        error = errno;
        ::close(copy);
    }
    return stream;
}

}  // namespace

namespace testing_hooks {
void UseNamedTemporaryFilesOnly(bool only) { namedTemporaryFilesOnly = only; }
void OnTemporaryFileNamed(void (*hook)()) { onTemporaryFileNamed = hook; }
}  // namespace testing_hooks

bool IsStandardOutput(const fs::path& path) {
    auto target = Resolve(path);
    return target && target->kind == TargetKind::Descriptor && target->descriptor == STDOUT_FILENO;
}

Expected<> OutputFile::Check(const fs::path& path) {
    auto target = Resolve(path);
    if (!target) return target.failure();
    return {};
}

bool OutputFile::IsPutInPlace(const fs::path& path) {
    auto target = Resolve(path);
    return target && target->kind == TargetKind::Replace;
}

Expected<OutputFile> OutputFile::Create(const fs::path& path, Durability durability) {
    InstallOutputSignalHandlers();
    auto target = Resolve(path);
    if (!target) return target.failure();

    if (target->kind != TargetKind::Replace) {
        const int fd = target->kind == TargetKind::Descriptor ? ::fcntl(target->descriptor, F_DUPFD_CLOEXEC, 0)
                                                              : ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return FileFailure("write", path, errno);
        std::FILE* stream = ::fdopen(fd, "wb");
        if (stream == nullptr) {
            const int error = errno;
            ::close(fd);
            return FileFailure("write", path, error);
        }
        OutputFile output(path, durability);
        output.stream_ = stream;
        return output;
    }

    OutputFile output(path, durability);
    output.replaced_ = target->replaced;
    RemoveStrayTemporaryFiles(DirectoryOf(target->replaced));
    int error = 0;
    output.fd_ = OpenTemporaryFile(DirectoryOf(target->replaced), output.temporary_, output.registration_, error);
    if (output.fd_ < 0) return FileFailure("create", path, error);
    output.replacesExisting_ = target->exists;
    if (target->exists) TakeOverOwnership(output.fd_, target->status);
    output.stream_ = StreamOver(output.fd_, "wb+", error);
    if (output.stream_ == nullptr) return FileFailure("create", path, error);
    return output;
}

OutputFile::OutputFile(fs::path path, Durability durability) : path_(std::move(path)), durability_(durability) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : path_(std::move(other.path_)),
      replaced_(std::move(other.replaced_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      stream_(std::exchange(other.stream_, nullptr)),
      registration_(std::exchange(other.registration_, -1)),
      durability_(other.durability_),
      position_(other.position_),
      error_(other.error_),
      finished_(other.finished_),
      replacesExisting_(other.replacesExisting_),
      committed_(std::exchange(other.committed_, true)) {
    other.temporary_.clear();
}

OutputFile::~OutputFile() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
        ForgetTemporaryFile(registration_);
    }
}

Expected<> OutputFile::Fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
    return FileFailure("write", path_, error_);
}

Expected<> OutputFile::Write(std::span<const std::uint8_t> bytes) {
    if (error_ != 0 || stream_ == nullptr) return Fail(error_);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) return Fail(errno);
    position_ += bytes.size();
    return {};
}

Expected<> OutputFile::Write(std::string_view text) {
    return Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Expected<> OutputFile::Reopen() {
    if (IsStream()) return Failure{"Cannot reopen \"" + path_.string() + "\": it is written straight through"};
    if (error_ != 0 || stream_ == nullptr) return Fail(error_);
    const bool flushed = std::fflush(stream_) == 0;
    const int flushError = errno;
    std::fclose(std::exchange(stream_, nullptr));
    if (!flushed) return Fail(flushError);
    int error = 0;
    stream_ = StreamOver(fd_, "rb+", error);
    if (stream_ == nullptr) {
        error_ = error;
        return FileFailure("reopen", path_, error_);
    }
    position_ = 0;
    return {};
}

Expected<> OutputFile::WriteAt(std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (IsStream()) return Failure{"Cannot seek in \"" + path_.string() + "\": it is written straight through"};
    if (error_ != 0 || stream_ == nullptr) return Fail(error_);
    if (offset != position_) {
        if (std::fseek(stream_, static_cast<long>(offset), SEEK_SET) != 0) {
            error_ = errno;
            return FileFailure("seek in", path_, error_);
        }
        position_ = offset;
    }
    return Write(bytes);
}

Expected<> OutputFile::SyncSoFar() {
    if (IsStream() || durability_ != Durability::Synced) return {};
    if (error_ != 0 || stream_ == nullptr) return Fail(error_);
    if (std::fflush(stream_) != 0 || ::fsync(fd_) != 0) return Fail(errno);
    return {};
}

Expected<> OutputFile::Finish() {
    if (finished_) {
        if (error_ != 0) return Fail(error_);
        return {};
    }
    finished_ = true;
    if (stream_ == nullptr) return Fail(error_);
    int error = error_;
    if (std::fflush(stream_) != 0 && error == 0) error = errno;
    if (error == 0 && fd_ >= 0 && durability_ == Durability::Synced && ::fsync(fd_) != 0) error = errno;
    if (std::fclose(std::exchange(stream_, nullptr)) != 0 && error == 0) error = errno;
    if (error != 0) return Fail(error);
    return {};
}

Expected<> OutputFile::PutInPlace() {
    if (temporary_.empty()) {
        // A file without a name takes the target's name directly when it
        // is free; otherwise a short-lived name, renamed over the target.
        // Signals are held back (CommitTogether), so none comes between the
        // link and the registration.
        int error = replacesExisting_ ? EEXIST : LinkAnonymousFile(fd_, replaced_);
        if (error == EEXIST) {
            for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
                temporary_ = TemporaryName(DirectoryOf(replaced_));
                error = LinkAnonymousFile(fd_, temporary_);
            }
            if (error != 0) temporary_.clear();  // no name of ours: nothing to remove
            if (error == 0) {
                registration_ = RegisterTemporaryFile(temporary_.c_str());
                TemporaryFileNamed();
                if (::rename(temporary_.c_str(), replaced_.c_str()) != 0) error = errno;
            }
        }
        if (error != 0) return FileFailure("write", path_, error);
    } else if (::rename(temporary_.c_str(), replaced_.c_str()) != 0) {
        return FileFailure("write", path_, errno);
    }
    committed_ = true;
    ForgetTemporaryFile(std::exchange(registration_, -1));
    ::close(std::exchange(fd_, -1));
    return {};
}

void OutputFile::SyncItsDirectory() const {
    if (IsStream() || durability_ != Durability::Synced) return;
    // The new name itself made durable; a directory that cannot be synced
    // still holds the complete file, so this is no failure.
    const int fd = ::open(DirectoryOf(replaced_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Expected<> OutputFile::Commit() {
    OutputFile* self = this;
    return CommitTogether(std::span<OutputFile* const>(&self, 1));
}

Expected<> CommitTogether(std::span<OutputFile* const> outputs) {
    for (OutputFile* output : outputs) TYPORAN_TRY(output->Finish());
    {
        SignalsDeferred deferred;
        for (OutputFile* output : outputs) {
            if (output->IsStream()) {
                output->committed_ = true;
                continue;
            }
            TYPORAN_TRY(output->PutInPlace());
        }
    }
    for (OutputFile* output : outputs) output->SyncItsDirectory();
    return {};
}
Expected<> SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FileFailure("write into", directory, errno);
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0) return FileFailure("write into", directory, error);
    return {};
}

namespace {

// What a path writes or reads, as far as two paths can be the same: an
// existing file (device and inode), a new name (its directory's device and
// inode, and the name: one directory reached by a symlink or a bind mount
// is still one), a descriptor of this process (its number: two names of
// standard output are one), or, where none of these can be told, the path
// itself made absolute. A character device is a sink (/dev/null, a
// terminal) that any number of outputs may share: it has no identity.
struct FileIdentity {
    enum Kind { File, NewName, Descriptor, Unresolved } kind = Unresolved;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // NewName: the name; Unresolved: the path
    int descriptor = -1;

    // The order of a map's keys (by hand: libc++ 14, the browser build's,
    // has no three-way comparison of strings).
    bool operator<(const FileIdentity& other) const {
        return std::tie(kind, device, inode, name, descriptor) <
               std::tie(other.kind, other.device, other.inode, other.name, other.descriptor);
    }
};

FileIdentity Unresolvable(const fs::path& path) {
    std::error_code error;
    FileIdentity identity;
    identity.name = fs::absolute(path, error).lexically_normal().string();
    return identity;
}

// The identity of a file as it is, or none for a sink.
std::optional<FileIdentity> ExistingFile(const struct stat& status) {
    if (S_ISCHR(status.st_mode)) return std::nullopt;
    FileIdentity identity;
    identity.kind = FileIdentity::File;
    identity.device = status.st_dev;
    identity.inode = status.st_ino;
    return identity;
}

// Where an output to `path` writes, found as Create would find it
// (`target`, its Resolve).
std::vector<FileIdentity> OutputIdentities(const fs::path& path, const Expected<Target>& target) {
    if (!target) return {Unresolvable(path)};
    switch (target->kind) {
        case TargetKind::Descriptor: {
            // The descriptor itself, and the file behind it: standard output
            // and error sent to one file are one output too.
            FileIdentity named;
            named.kind = FileIdentity::Descriptor;
            named.descriptor = target->descriptor;
            std::vector<FileIdentity> identities{named};
            struct stat status {};
            if (::fstat(target->descriptor, &status) == 0)
                if (auto file = ExistingFile(status)) identities.push_back(*file);
            return identities;
        }
        case TargetKind::Stream: {
            struct stat status {};
            if (::stat(path.c_str(), &status) != 0) return {Unresolvable(path)};
            if (auto file = ExistingFile(status)) return {*file};
            return {};
        }
        case TargetKind::Replace:
            if (target->exists) return {*ExistingFile(target->status)};
            struct stat directory {};
            if (::stat(DirectoryOf(target->replaced).c_str(), &directory) != 0) return {Unresolvable(path)};
            FileIdentity identity;
            identity.kind = FileIdentity::NewName;
            identity.device = directory.st_dev;
            identity.inode = directory.st_ino;
            identity.name = target->replaced.filename().string();
            return {identity};
    }
    return {Unresolvable(path)};
}

// Whether an output written straight through (`target`, with its
// `identities`) goes into the file standard error goes to: the messages
// of the program would land inside it. A terminal or /dev/null is a sink
// they may share.
bool IntoStandardError(const Expected<Target>& target, const std::vector<FileIdentity>& identities) {
    if (!target || target->kind == TargetKind::Replace || WasClosedAtStart(STDERR_FILENO)) return false;
    struct stat status {};
    if (::fstat(STDERR_FILENO, &status) != 0) return false;
    const std::optional<FileIdentity> standardError = ExistingFile(status);
    return standardError && std::any_of(identities.begin(), identities.end(), [&](const FileIdentity& identity) {
               return !(identity < *standardError) && !(*standardError < identity);
           });
}

// What reading `path` reads: the file its links lead to.
std::vector<FileIdentity> InputIdentities(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {Unresolvable(path)};
    if (auto file = ExistingFile(status)) return {*file};
    return {};
}

// Where a path's file is named: its directory (device and inode) and its
// name there folded as a file system that ignores case compares names.
// Two paths with one such place and names spelled apart may still be one
// file (CaseFolding.h).
struct FoldedName {
    dev_t device = 0;
    ino_t inode = 0;
    std::string folded;

    bool operator<(const FoldedName& other) const {
        return std::tie(device, inode, folded) < std::tie(other.device, other.inode, other.folded);
    }
};

// The first path seen at a FoldedName.
struct NamedPath {
    std::size_t index = 0;
    bool input = false;
    fs::path directory;
    std::string name;
};

// The place of `file`, a path whose links are followed; none where its
// directory cannot be looked at.
std::optional<std::pair<FoldedName, NamedPath>> PlaceOf(const fs::path& file, std::size_t index, bool input) {
    const fs::path directory = DirectoryOf(file);
    struct stat status {};
    if (!file.has_filename() || ::stat(directory.c_str(), &status) != 0) return std::nullopt;
    const std::string name = file.filename().string();
    return std::pair{FoldedName{status.st_dev, status.st_ino, FoldCase(name)},
                     NamedPath{index, input, directory, name}};
}

std::optional<std::pair<FoldedName, NamedPath>> InputPlace(const fs::path& path, std::size_t index) {
    std::error_code error;
    const fs::path file = fs::canonical(path, error);
    if (error || !fs::is_regular_file(file, error)) return std::nullopt;
    return PlaceOf(file, index, true);
}

std::optional<std::pair<FoldedName, NamedPath>> OutputPlace(const Expected<Target>& target, std::size_t index) {
    if (!target || target->kind != TargetKind::Replace) return std::nullopt;
    return PlaceOf(target->replaced, index, false);
}

}  // namespace

Expected<> CheckDistinctFiles(std::span<const fs::path> inputs, std::span<const fs::path> outputs) {
    // By identity, so that thousands of outputs (an export) take no longer
    // than looking each up once.
    std::map<FileIdentity, std::size_t> inputOf;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        for (const FileIdentity& identity : InputIdentities(inputs[i])) inputOf.emplace(identity, i);
    std::map<FoldedName, NamedPath> named;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        if (auto place = InputPlace(inputs[i], i)) named.insert(*place);
    std::map<FileIdentity, std::size_t> outputOf;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Expected<Target> target = Resolve(outputs[i]);
        const std::vector<FileIdentity> identities = OutputIdentities(outputs[i], target);
        for (const FileIdentity& identity : identities) {
            if (const auto input = inputOf.find(identity); input != inputOf.end())
                return Failure{"Cannot write \"" + outputs[i].string() + "\": it is the input \"" +
                               inputs[input->second].string() + "\", which would be lost"};
            if (const auto other = outputOf.find(identity); other != outputOf.end() && other->second != i)
                return Failure{"Cannot write \"" + outputs[i].string() + "\": it is also the output \"" +
                               outputs[other->second].string() + "\"; give each output a file of its own"};
        }
        if (IntoStandardError(target, identities))
            return Failure{"Cannot write \"" + outputs[i].string() +
                           "\": standard error goes to the same file, and messages would land inside it; send "
                           "standard error elsewhere (2>/dev/null, 2>FILE)"};
        for (const FileIdentity& identity : identities) outputOf.emplace(identity, i);
        if (auto place = OutputPlace(target, i)) {
            const auto [first, isFirst] = named.insert(*place);
            const NamedPath& seen = first->second;
            if (!isFirst && seen.name != place->second.name &&
                NamesOneFile(DiskDirectoryLookup(seen.directory.string()), seen.name, place->second.name)) {
                const std::string ignoringCase = " to a file system that ignores case, as this one may";
                if (seen.input)
                    return Failure{"Cannot write \"" + outputs[i].string() + "\": it is the input \"" +
                                   inputs[seen.index].string() + "\"" + ignoringCase + ", which would be lost"};
                return Failure{"Cannot write \"" + outputs[i].string() + "\": it is also the output \"" +
                               outputs[seen.index].string() + "\"" + ignoringCase +
                               "; give each output a file of its own"};
            }
        }
    }
    return {};
}

}  // namespace typoran
