#include "io/StrayTemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>

namespace typoran {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = ".typoran-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomDigits = 8;

// The writer's process id in a name of TemporaryName's form; 0 for any
// other name.
pid_t WriterOf(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return 0;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos || name.size() - dash - 1 != kRandomDigits) return 0;
    if (name.substr(dash + 1).find_first_not_of("0123456789abcdef") != std::string_view::npos) return 0;
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
    if (error != std::errc() || end != name.data() + dash || pid <= 0) return 0;
    return pid;
}

// A process that exists, or one this process may not signal, may still be
// writing; only "no such process" proves it gone.
bool ProcessIsGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// Removes the entry `name` of the directory open on `directoryFd` when it
// is a regular file whose lock no one holds.
void RemoveWhenUnheld(int directoryFd, const char* name) {
    const int fd = ::openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat opened {};
    struct stat named {};
    // The lock is taken on what was opened; the name is removed only while
    // it still names that file.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(directoryFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
        ::unlinkat(directoryFd, name, 0);
    ::close(fd);
}

// Whether `directory`, as the outputs name it, is looked at for the first
// time in this process: an export of thousands of files into one directory
// looks at it once, at the cost of a lookup for each of the others.
bool FirstLookAt(const fs::path& directory) {
    static std::mutex mutex;
    static std::set<std::string> seen;
    const std::lock_guard lock(mutex);
    return seen.insert(directory.string()).second;
}

}  // namespace

fs::path TemporaryName(const fs::path& directory) {
    static thread_local std::mt19937 random{std::random_device{}()};
    char name[48];
    std::snprintf(name, sizeof name, ".typoran-%ld-%08x.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned>(random()));
    return directory / name;
}

void HoldTemporaryFile(int fd) {
    // Without locks (some network file systems) the file is simply never
    // removed as a stray.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {}
}

void RemoveStrayTemporaryFiles(const fs::path& directory) {
    if (!FirstLookAt(directory)) return;
    const int directoryFd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryFd < 0) return;
    DIR* entries = ::fdopendir(directoryFd);
    if (entries == nullptr) {
        ::close(directoryFd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const pid_t writer = WriterOf(entry->d_name);
        if (writer != 0 && ProcessIsGone(writer)) RemoveWhenUnheld(::dirfd(entries), entry->d_name);
    }
    ::closedir(entries);
}

}  // namespace typoran
