#pragma once
// An audio file as TagLib reads it for its tags: read-only, through a file
// descriptor opened once (so a named pipe or device put in the file's
// place is never reached), and only where tags can live. TagLib looks for
// some tags by scanning (an ID3v2 tag before the first MPEG frame, the
// "fLaC" of a FLAC stream); a file of a few gigabytes that holds no such
// thing would be read whole. Here every read is counted, reads that start
// outside the regions a file's tags may take come back empty, and so does
// every read past the most any file's tags may take: what a file costs
// depends on its tags, never on its length.

#include <taglib/tiostream.h>

#include <cstdint>
#include <string>
#include <vector>

namespace typoran {

// The most bytes of one file TagLib reads for its tags, pictures and all.
inline constexpr std::uint64_t kMostTagBytes = 32u << 20;

// A part of a file, [first, first + length).
struct FileRegion {
    std::uint64_t first = 0;
    std::uint64_t length = 0;
};

class TagFileStream : public TagLib::IOStream {
public:
    // Reads through `fd`, which it closes, of a regular file of `size`
    // bytes called `name` (TagLib knows a file's kind by its name).
    TagFileStream(int fd, std::string name, std::uint64_t size);
    ~TagFileStream() override;
    TagFileStream(const TagFileStream&) = delete;
    TagFileStream& operator=(const TagFileStream&) = delete;

    // Reads from now on come back empty unless they start in one of
    // `regions`; without a call, a read may start anywhere.
    void ReadOnlyFrom(std::vector<FileRegion> regions);
    // Reads that start at `offset` come back empty: a tag found unsafe
    // there is never read.
    void KeepOut(std::uint64_t offset);

    // Up to `length` bytes at `offset`, for a look at the file before
    // TagLib's: held neither to the regions nor to TagLib's kMostTagBytes,
    // but counted. Fewer at the end of the file or when a read fails.
    std::string ReadAt(std::uint64_t offset, std::size_t length);

    // Every byte read so far, by TagLib and by ReadAt.
    std::uint64_t BytesRead() const { return bytesRead_; }

    // TagLib::IOStream.
    TagLib::FileName name() const override;
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from = Beginning) override;
    void clear() override {}
    long tell() const override { return long(position_); }
    long length() override { return long(size_); }
    void truncate(long) override {}

private:
    bool MayStartAt(std::uint64_t offset) const;

    int fd_;
    std::string name_;
    std::uint64_t size_;
    std::uint64_t position_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t readByTagLib_ = 0;
    std::vector<FileRegion> regions_;
    bool restricted_ = false;
    std::vector<std::uint64_t> keptOut_;
};

}  // namespace typoran
