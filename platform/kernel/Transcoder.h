#pragma once
// One conversion between two of the encodings the kernel knows, with
// iconv(3)'s contract. On the desktop it is glibc's iconv; in the browser
// build, whose C library converts from code page 949 only in part and not to
// it, code page 949 comes from a table written from glibc's iconv at build
// time (Cp949Table.h), so both read and write the same bytes.

#include <cstddef>

namespace typoran::platform {

// Code page 949 as glibc iconv's "CP949" (Unified Hangul Code), UTF-8, and
// UTF-16 in the machine's byte order with no byte order mark.
enum class Encoding { Cp949, Utf8, Utf16 };

class Transcoder {
public:
    // Opens the conversion from `from` to `to`; Valid() says whether that
    // worked. Not to be shared between threads.
    Transcoder(Encoding to, Encoding from);
    ~Transcoder();
    Transcoder(const Transcoder&) = delete;
    Transcoder& operator=(const Transcoder&) = delete;

    bool Valid() const;

    // As iconv(3): converts from `*in` (`*inLeft` bytes) into `*out`
    // (`*outLeft` bytes free), advancing all four past what was done. Gives
    // the number of characters converted irreversibly (0 here), or
    // static_cast<size_t>(-1) with errno EILSEQ (an invalid sequence, or a
    // character the target lacks, at `*in`), EINVAL (a sequence cut short
    // by the end of the input) or E2BIG (the output is full). A null `in`
    // returns to the initial state and writes nothing.
    std::size_t Convert(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft);

private:
    // The table's conversions use the encodings, iconv's its descriptor.
    [[maybe_unused]] Encoding to_;
    [[maybe_unused]] Encoding from_;
    [[maybe_unused]] void* descriptor_;
};

}  // namespace typoran::platform
