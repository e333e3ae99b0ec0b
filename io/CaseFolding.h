#pragma once
// Names that a file system folding case takes for one file. FAT and exFAT
// (the player's own storage), NTFS, SMB shares and the casefold
// directories of ext4 and f2fs find "in.FNT" under "IN.FNT" too: writing
// one spelling replaces the file the other names, even where the two have
// different inode numbers (some FUSE drivers give each spelling its own).

#include <string>
#include <string_view>
#include <vector>

namespace typoran {

// `name` with every letter in one case, so that two spellings such a file
// system takes for one name fold alike. Letters beyond ASCII fold as the
// C.UTF-8 locale folds them; bytes that are not UTF-8 stay as they are.
std::string FoldCase(std::string_view name);

// What a directory tells about the names in it.
class DirectoryLookup {
public:
    virtual ~DirectoryLookup() = default;
    // Whether `name` leads to an entry of the directory (as lstat finds it:
    // a file system that folds case finds it under any spelling).
    virtual bool Resolves(const std::string& name) const = 0;
    // The names of the directory's entries, spelled as they are stored.
    virtual const std::vector<std::string>& Entries() const = 0;
};

// A directory on the disk, read when first asked.
class DiskDirectoryLookup final : public DirectoryLookup {
public:
    explicit DiskDirectoryLookup(std::string directory) : directory_(std::move(directory)) {}
    bool Resolves(const std::string& name) const override;
    const std::vector<std::string>& Entries() const override;

private:
    std::string directory_;
    mutable std::vector<std::string> entries_;
    mutable bool read_ = false;
};

// Whether the directory takes `one` and `other`, two different names that
// FoldCase makes alike, for one file. An existing spelling decides: the
// other finds it without being an entry of its own. For two new names the
// directory's other entries tell whether it folds case; a directory with
// nothing to tell (no entry with a letter) is taken to fold it, as the
// player's card does: refusing two such names costs a user one rename,
// taking them apart would cost a file.
bool NamesOneFile(const DirectoryLookup& directory, const std::string& one, const std::string& other);

}  // namespace typoran
