#include "io/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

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
// /proc/self/fd/N or /dev/fd/N (where /dev/stdout leads). Writing through a
// copy of it keeps its position and its append mode, as the shell's
// redirection set them. -1 for any other path.
int OwnDescriptor(const fs::path& path) {
    if (path == kStandardOutputPath) return STDOUT_FILENO;
    for (std::string_view prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        const std::string text = path.string();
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

Expected<Target> Resolve(const fs::path& path) {
    if (path.empty()) return FileFailure("write", path, ENOENT);
    if (const int descriptor = OwnDescriptor(path); descriptor >= 0) return DescriptorTarget(descriptor);

    struct stat followed {};
    if (::stat(path.c_str(), &followed) == 0) {
        if (S_ISDIR(followed.st_mode)) return FileFailure("write", path, EISDIR);
        if (S_ISBLK(followed.st_mode))
            return Failure{"Cannot write \"" + path.string() + "\": it is a block device, not a file"};
        if (IsStreamNode(followed.st_mode)) {
            if (::access(path.c_str(), W_OK) != 0) return FileFailure("write", path, errno);
            return StreamTarget();
        }
    } else if (errno != ENOENT) {
        return FileFailure("write", path, errno);
    }

    // A regular file, a new name or a dangling symlink: follow the links by
    // hand to the file that is to be replaced.
    Target target;
    fs::path current = path;
    for (int hops = 0;; ++hops) {
        if (const int descriptor = OwnDescriptor(current); descriptor >= 0) return DescriptorTarget(descriptor);
        if (InProc(current)) return StreamTarget();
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
        if (S_ISDIR(target.status.st_mode)) return FileFailure("write", path, EISDIR);
        if ((target.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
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

// A random name for a temporary file in `directory`: short, so that it
// fits beside a target of any legal length.
fs::path TemporaryName(const fs::path& directory) {
    static thread_local std::mt19937 random{std::random_device{}()};
    char name[32];
    std::snprintf(name, sizeof name, ".typoran-%08x.tmp", static_cast<unsigned>(random()));
    return directory / name;
}

bool namedTemporaryFilesOnly = false;

// Whether a file without a name (O_TMPFILE) can later be given one: that
// goes through /proc/self/fd.
bool CanNameAnonymousFiles() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available && !namedTemporaryFilesOnly;
}

// Opens a temporary file in `directory`. Where the file system can, the
// file has no name at all until it is complete (O_TMPFILE): nothing is
// left of it whatever ends the process, even SIGKILL or a power cut. Else
// (FAT, as on the player's own storage, or NFS) it has a short random name
// and is registered for removal on a signal, with signals held back in
// between so that none can leave it behind. Gives the descriptor, and the
// name and registration of a named file.
int OpenTemporaryFile(const fs::path& directory, fs::path& named, int& registration, int& error) {
    if (CanNameAnonymousFiles()) {
        // 0666 under the user's umask, as any new file of theirs.
        const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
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
            registration = RegisterTemporaryFile(named.c_str());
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
        int error = replacesExisting_ ? EEXIST : LinkAnonymousFile(fd_, replaced_);
        if (error == EEXIST) {
            for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
                temporary_ = TemporaryName(DirectoryOf(replaced_));
                error = LinkAnonymousFile(fd_, temporary_);
            }
            if (error == 0) {
                registration_ = RegisterTemporaryFile(temporary_.c_str());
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

// Who a path is: the file it names when it exists, else its absolute path
// with the existing part's symlinks resolved.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    fs::path lexical;
};

FileIdentity IdentityOf(const fs::path& path) {
    FileIdentity identity;
    if (path == kStandardOutputPath) {
        identity.lexical = path;
        return identity;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        identity.exists = true;
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
    }
    std::error_code error;
    identity.lexical = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) identity.lexical = fs::absolute(path, error).lexically_normal();
    return identity;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
    if (a.exists && b.exists) return a.device == b.device && a.inode == b.inode;
    return a.lexical == b.lexical;
}

}  // namespace

Expected<> CheckDistinctFiles(std::span<const fs::path> inputs, std::span<const fs::path> outputs) {
    std::vector<FileIdentity> inputIdentities;
    for (const fs::path& input : inputs) inputIdentities.push_back(IdentityOf(input));
    std::vector<FileIdentity> outputIdentities;
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const FileIdentity identity = IdentityOf(outputs[i]);
        for (std::size_t j = 0; j < inputs.size(); ++j)
            if (SameFile(identity, inputIdentities[j]))
                return Failure{"Cannot write \"" + outputs[i].string() + "\": it is the input \"" + inputs[j].string() +
                               "\", which would be lost"};
        for (std::size_t j = 0; j < i; ++j)
            if (SameFile(identity, outputIdentities[j]))
                return Failure{"Cannot write \"" + outputs[i].string() + "\": it is also the output \"" +
                               outputs[j].string() + "\"; give each output a file of its own"};
        outputIdentities.push_back(identity);
    }
    return {};
}

}  // namespace typoran
