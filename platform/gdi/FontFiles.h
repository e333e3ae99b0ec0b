#pragma once
// The font files the stand-in draws from, each named once for the whole
// process, and their contents mapped into memory once and shared by every
// thread's FreeType face: a big CJK font costs its pages once, not once per
// drawing thread.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace typoran::platform {

// The read-only contents of a font file, mapped into memory.
class MappedFile {
public:
    // nullptr when the file cannot be opened or mapped; throws
    // std::bad_alloc when the address space has no room for it.
    static std::shared_ptr<const MappedFile> Open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

private:
    MappedFile(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}
    const unsigned char* data_;
    std::size_t size_;
};

// One face of one font file: a path and fontconfig's index (the face in a
// collection, with the named instance of a variable font in its upper
// bits). Made only by FontFile::Named, which gives each (path, index) one
// object that lives for the whole process; `id` numbers them densely from 0.
class FontFile {
public:
    static const FontFile& Named(const std::string& path, long index);

    const std::string& path() const { return path_; }
    long index() const { return index_; }
    std::size_t id() const { return id_; }

    // The file's contents, mapped on first use and kept while some face
    // uses them; nullptr when the file cannot be read. Throws
    // std::bad_alloc for want of memory.
    std::shared_ptr<const MappedFile> Contents() const;

    FontFile(std::string path, long index, std::size_t id) : path_(std::move(path)), index_(index), id_(id) {}
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

private:
    std::string path_;
    long index_;
    std::size_t id_;
    mutable std::mutex mutex_;
    mutable std::weak_ptr<const MappedFile> contents_;
};

}  // namespace typoran::platform
