#pragma once
// Conversion between the desktop's narrow code page, always 949 (Unified
// Hangul Code, glibc iconv's "CP949"), and UTF-8, the encoding of file names
// on disk and of the command line.

#include <optional>
#include <string>
#include <string_view>

namespace typoran::platform {

// Both give nullopt when the input is not valid text of its encoding or
// holds a character the other encoding lacks.
std::optional<std::string> Cp949ToUtf8(std::string_view cp949);
std::optional<std::string> Utf8ToCp949(std::string_view utf8);

}  // namespace typoran::platform
