#include "platform/gdi/FontFiles.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <map>
#include <new>
#include <utility>

namespace typoran::platform {

std::shared_ptr<const MappedFile> MappedFile::Open(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    struct stat status {};
    void* data = MAP_FAILED;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0)
        data = ::mmap(nullptr, std::size_t(status.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    const int mappingError = errno;
    // The mapping keeps the file's pages; the descriptor is not needed.
    ::close(descriptor);
    // No room in the address space for the file is a want of memory, not
    // a file that cannot be read.
    if (data == MAP_FAILED && mappingError == ENOMEM) throw std::bad_alloc();
    if (data == MAP_FAILED) return nullptr;
    return std::shared_ptr<const MappedFile>(
        new MappedFile(static_cast<const unsigned char*>(data), std::size_t(status.st_size)));
}

MappedFile::~MappedFile() { ::munmap(const_cast<unsigned char*>(data_), size_); }

const FontFile& FontFile::Named(const std::string& path, long index) {
    struct Table {
        std::mutex mutex;
        std::map<std::pair<std::string, long>, const FontFile*> byName;
        std::deque<FontFile> files;  // a deque never moves what it holds
    };
    // Never destroyed: faces of threads still running at exit refer to it.
    static Table* table = new Table;
    std::lock_guard lock(table->mutex);
    auto [it, added] = table->byName.try_emplace({path, index}, nullptr);
    if (added) it->second = &table->files.emplace_back(path, index, table->files.size());
    return *it->second;
}

std::shared_ptr<const MappedFile> FontFile::Contents() const {
    std::lock_guard lock(mutex_);
    auto contents = contents_.lock();
    if (!contents) {
        contents = MappedFile::Open(path_);
        contents_ = contents;
    }
    return contents;
}

}  // namespace typoran::platform
