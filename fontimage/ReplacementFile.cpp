/*
 * Create checks the target, then opens a temporary file; the caller takes the descriptor with
 * ReleaseDescriptor, writes through it and calls Commit to move the file into place. The
 * destructor cleans up by two fields: fd_ is -1 once the descriptor has been handed over, and
 * committed_ is true once this object has no temporary file to remove. Failures come back as
 * messages built mostly from errno.
 */
#include "fontimage/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

namespace typoran {

namespace fs = std::filesystem;

Failure FileFailure(const std::string& operation, const fs::path& file, int error) {
    return Failure{"Cannot " + operation + " \"" + file.string() + "\": " +
                   std::error_code(error, std::generic_category()).message()};
}

Expected<ReplacementFile> ReplacementFile::Create(const fs::path& target) {
    struct stat existing {};
    const bool targetExists = ::stat(target.c_str(), &existing) == 0;
    if (targetExists) {
        if (S_ISDIR(existing.st_mode)) return FileFailure("write", target, EISDIR);
        // The mode bits are tested as well as access(), because access() grants root write
        // permission even on a file with no write bit.
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
            return Failure{"Cannot write \"" + target.string() + "\": the file is read-only"};
    }

    // rename() cannot cross file systems, so the temporary file must sit beside the target; a bare
    // file name has no parent path and means the current directory.
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device entropy;
    // O_EXCL makes open fail with EEXIST when the name is taken, so only that error leads to
    // another suffix; any other is returned at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".tmp-%08x", static_cast<unsigned>(entropy()));
        fs::path temporary = directory / ("." + target.filename().string() + suffix);
        // 0666 under the user's umask, as any new file of theirs.
        int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // A file that replaces an older one keeps the older one's mode.
            if (targetExists) ::fchmod(fd, existing.st_mode & 07777);
            return ReplacementFile(target, std::move(temporary), fd);
        }
        if (errno != EEXIST) return FileFailure("create", target, errno);
    }
    return FileFailure("create", target, EEXIST);
}

ReplacementFile::ReplacementFile(fs::path target, fs::path temporary, int fd)
    : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}

// The source is left with fd_ at -1 and committed_ true, so its destructor neither closes the
// descriptor nor unlinks the file that now belongs to the new object.
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      committed_(std::exchange(other.committed_, true)) {}

ReplacementFile::~ReplacementFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(temporary_.c_str());
}

int ReplacementFile::ReleaseDescriptor() { return std::exchange(fd_, -1); }

std::optional<Failure> ReplacementFile::Commit() {
    // On failure committed_ stays false, so the destructor still removes the temporary file.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return FileFailure("write", target_, errno);
    committed_ = true;
    // Make the rename itself durable; a directory that cannot be synced
    // still holds the complete file, so this is not a failure.
    const fs::path directory = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd >= 0) {
        ::fsync(directoryFd);
        ::close(directoryFd);
    }
    return std::nullopt;
}

}  // namespace typoran
