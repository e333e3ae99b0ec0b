#pragma once
// UTF-16 text (the desktop's wide characters) to and from the narrow code
// pages the stand-in knows: 949 (glibc iconv's "CP949", also CP_ACP) and
// UTF-8. MultiByteToWideChar, WideCharToMultiByte and TextOutA go through
// these.

#include <optional>
#include <string>
#include <string_view>

#include "platform/kernel/BaseTypes.h"

namespace typoran::platform {

// Decodes `bytes` of code page `codePage` (CP_ACP, 949 or CP_UTF8) into
// UTF-16 units. Each byte that starts no valid sequence becomes U+FFFD, and
// `invalid`, when given, says whether that happened; a zero byte is U+0000.
// nullopt for any other code page.
std::optional<std::u16string> DecodeToUtf16(UINT codePage, std::string_view bytes, bool* invalid = nullptr);

struct EncodedText {
    std::string bytes;
    bool usedDefault = false;  // some character became `defaultChar`
};
// Encodes UTF-16 units into code page `codePage`. A character code page 949
// lacks, and a lone surrogate, becomes `defaultChar`; in UTF-8 a lone
// surrogate becomes U+FFFD. nullopt for any other code page.
std::optional<EncodedText> EncodeFromUtf16(UINT codePage, std::u16string_view units, std::string_view defaultChar);

}  // namespace typoran::platform
