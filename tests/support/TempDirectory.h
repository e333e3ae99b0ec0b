/*
 * Ties a directory's life to a TempDirectory object and moves whole files to and from byte
 * vectors. The constructor creates the directory or throws, so an existing object has a path to
 * build on; the destructor ignores errors.
 */
#pragma once
// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace typoran::testing_support {

class TempDirectory {
public:
    TempDirectory() {
        // mkdtemp overwrites the six X's in place, so it needs a writable string, which then holds
        // the real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "typoran-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        // Gives the owner's rights back in case a test removed them; without them remove_all could
        // not list or empty the directory.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same directory a second time, while the other object still used it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // The names of the entries in the directory, sorted.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        // directory_iterator promises no order, so sorting makes the result comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::vector<unsigned char> ReadWholeFile(const std::filesystem::path& path) {
    // A file that can't be opened reads as an empty vector, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    // Replaces existing contents; the parent directory must already exist.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace typoran::testing_support
