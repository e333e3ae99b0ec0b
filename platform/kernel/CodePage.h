#pragma once
// Conversion between the desktop's narrow code page, always 949 (Unified
// Hangul Code, glibc iconv's "CP949"), and UTF-8, the encoding of file names
// on disk and of the command line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace typoran::platform {

// Both give nullopt when the input is not valid text of its encoding or
// holds a character the other encoding lacks.
std::optional<std::string> Cp949ToUtf8(std::string_view cp949);
std::optional<std::string> Utf8ToCp949(std::string_view utf8);

// Whether `byte` starts a two-byte character of code page 949 (the byte
// after it is its second byte).
constexpr bool IsCp949LeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The length of the longest prefix of `text` of at most `maxBytes` bytes
// that does not split a two-byte character: where a face name is cut to fit
// LOGFONTA.
std::size_t Cp949PrefixLength(std::string_view text, std::size_t maxBytes);

}  // namespace typoran::platform
