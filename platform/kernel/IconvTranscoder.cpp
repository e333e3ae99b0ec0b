/*
 * Wraps one iconv descriptor per Transcoder: the constructor opens it, Valid() tells whether that
 * worked, and the destructor closes it.
 */
#include <iconv.h>

#include <bit>

#include "platform/kernel/Transcoder.h"

// The desktop's transcoder: every conversion is glibc's iconv.

namespace typoran::platform {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

const char* IconvName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Cp949:
            return "CP949";
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Utf16:
            break;
    }
    // The byte order is named because glibc's plain "UTF-16" would put a byte order mark before
    // the output.
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

}  // namespace

Transcoder::Transcoder(Encoding to, Encoding from)
    : to_(to), from_(from), descriptor_(iconv_open(IconvName(to), IconvName(from))) {}

Transcoder::~Transcoder() {
    // A failed iconv_open leaves (iconv_t)-1 here, which is no descriptor and must not be closed.
    if (descriptor_ != kNoDescriptor) iconv_close(static_cast<iconv_t>(descriptor_));
}

bool Transcoder::Valid() const { return descriptor_ != kNoDescriptor; }

std::size_t Transcoder::Convert(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
    return iconv(static_cast<iconv_t>(descriptor_), in, inLeft, out, outLeft);
}

}  // namespace typoran::platform
