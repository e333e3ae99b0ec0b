// The reader of --text: UTF-8 to the code points the font has cells for;
// and the mender that makes names fit for JSON. Besides not crashing, text
// that is accepted must encode back to the same bytes, and mended text must
// be well formed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepoints/Utf8.h"

using namespace typoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto decoded = DecodeUtf8(text);
    if (decoded) {
        if (decoded->size() > text.size()) __builtin_trap();
        std::string back;
        for (const auto cp : *decoded) {
            if (cp >= 0xD800 && cp <= 0xDFFF) __builtin_trap();  // never a surrogate
            back += EncodeUtf8(cp);
        }
        if (back != text) __builtin_trap();
        if (ValidUtf8(text) != text) __builtin_trap();
    } else if (decoded.failure().message.find(" at byte ") == std::string::npos) {
        __builtin_trap();
    }

    // Mended text is well formed, so mending it again changes nothing and
    // reading it fails only for characters above U+FFFF.
    const std::string mended = ValidUtf8(text);
    if (ValidUtf8(mended) != mended) __builtin_trap();
    const auto again = DecodeUtf8(mended);
    if (!again && again.failure().message.find("above U+FFFF") == std::string::npos) __builtin_trap();
    return 0;
}
