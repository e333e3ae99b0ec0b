#pragma once
// A file that replaces its target only once it is complete: it is written
// under a unique temporary name in the target's directory and renamed over
// the target by Commit(). Until then the target, if any, stays untouched;
// a replacement that is never committed removes its temporary file.

#include <filesystem>
#include <optional>
#include <string>

#include "fontimage/Failure.h"

namespace typoran {

class ReplacementFile {
public:
    // Creates the temporary file for `target`. Fails when the directory is
    // missing or unwritable, or when the target is a directory or read-only
    // (a read-only file is the user's way of keeping it, so it is not
    // replaced even where the system would allow it).
    static Expected<ReplacementFile> Create(const std::filesystem::path& target);

    ReplacementFile(ReplacementFile&& other) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile();

    const std::filesystem::path& target() const { return target_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // The descriptor of the open temporary file, handed over once to the
    // caller, who closes it.
    int ReleaseDescriptor();

    // Renames the temporary file over the target.
    std::optional<Failure> Commit();

private:
    ReplacementFile(std::filesystem::path target, std::filesystem::path temporary, int fd);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
};

// "Cannot <operation> "<file>": <the system's reason for errno `error`>".
Failure FileFailure(const std::string& operation, const std::filesystem::path& file, int error);

}  // namespace typoran
