/*
 * Answers TagLib's reads through pread, with the position kept in the object rather than in the
 * descriptor. A read by TagLib passes MayStartAt, is cut to what is left of kMostTagBytes, and
 * goes through ReadAt, which counts it. ReadAt by itself leaves the position and TagLib's share
 * untouched.
 */
#include "librarytext/TagFileStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace typoran {

TagFileStream::TagFileStream(int fd, std::string name, std::uint64_t size)
    : fd_(fd), name_(std::move(name)), size_(size) {}

TagFileStream::~TagFileStream() { ::close(fd_); }

void TagFileStream::ReadOnlyFrom(std::vector<FileRegion> regions) {
    regions_ = std::move(regions);
    restricted_ = true;
}

void TagFileStream::KeepOut(std::uint64_t offset) { keptOut_.push_back(offset); }

bool TagFileStream::MayStartAt(std::uint64_t offset) const {
    if (std::find(keptOut_.begin(), keptOut_.end(), offset) != keptOut_.end()) return false;
    if (!restricted_) return true;
    return std::any_of(regions_.begin(), regions_.end(), [offset](const FileRegion& region) {
        // Tested in this order, the subtraction cannot wrap, and no sum of first and length can
        // overflow.
        return offset >= region.first && offset - region.first < region.length;
    });
}

std::string TagFileStream::ReadAt(std::uint64_t offset, std::size_t length) {
    std::string bytes;
    if (offset >= size_) return bytes;
    bytes.resize(std::size_t(std::min<std::uint64_t>(length, size_ - offset)));
    std::size_t got = 0;
    while (got < bytes.size()) {
        // pread may give fewer bytes than asked, so the loop goes on from what it got until the
        // end or an error.
        const ssize_t read = ::pread(fd_, bytes.data() + got, bytes.size() - got, off_t(offset + got));
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) break;
        got += std::size_t(read);
    }
    bytes.resize(got);
    bytesRead_ += got;
    return bytes;
}

TagLib::FileName TagFileStream::name() const { return name_.c_str(); }

TagLib::ByteVector TagFileStream::readBlock(unsigned long length) {
    // Only the start is checked: a read that begins inside a region may run past its end.
    if (!MayStartAt(position_) || readByTagLib_ >= kMostTagBytes) return {};
    const std::string bytes =
        ReadAt(position_, std::size_t(std::min<std::uint64_t>(length, kMostTagBytes - readByTagLib_)));
    position_ += bytes.size();
    readByTagLib_ += bytes.size();
    return TagLib::ByteVector(bytes.data(), unsigned(bytes.size()));
}

void TagFileStream::seek(long offset, Position from) {
    const long base = from == Beginning ? 0 : from == Current ? long(position_) : long(size_);
    position_ = std::uint64_t(std::max(0L, base + offset));
}

}  // namespace typoran
