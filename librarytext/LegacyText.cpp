#include "librarytext/LegacyText.h"

#include <algorithm>

#include "codepoints/Utf8.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

namespace {

// Whether the two-byte characters of `bytes`, read as code page 949, look
// like Korean rather than Latin-1 text: most have a second byte of 0xA1 or
// more, as the common set and many of the added syllables have. In Latin-1
// text two accented letters seldom meet; an accented letter followed by a
// plain one reads as a second byte below 0x80.
bool LooksLikeCp949(std::string_view bytes) {
    int high = 0, plain = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (!platform::IsCp949LeadByte(lead) || i + 1 == bytes.size()) continue;
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        (trail >= 0xA1 ? high : plain) += 1;
        ++i;
    }
    return high > 0 && high >= plain;
}

std::string Latin1ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char byte : bytes) utf8 += EncodeUtf8(static_cast<unsigned char>(byte));
    return utf8;
}

}  // namespace

LegacyText DecodeLegacyText(std::string_view bytes) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii) return {std::string(bytes), LegacyEncoding::Ascii};
    if (LooksLikeCp949(bytes))
        if (auto decoded = platform::Cp949ToUtf8(bytes)) return {std::move(*decoded), LegacyEncoding::Cp949};
    return {Latin1ToUtf8(bytes), LegacyEncoding::Latin1};
}

LegacyText DecodeTextBytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (ValidUtf8(bytes) == bytes) {
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        return {std::string(bytes), ascii ? LegacyEncoding::Ascii : LegacyEncoding::Utf8};
    }
    return DecodeLegacyText(bytes);
}

std::string DecodePathText(const std::filesystem::path& path) {
    // Component by component: one folder's name may be UTF-8 and the next
    // code page 949. The separators are kept as they are.
    const std::string bytes = path.string();
    std::string text;
    std::size_t start = 0;
    while (start <= bytes.size()) {
        const std::size_t slash = std::min(bytes.find('/', start), bytes.size());
        text += DecodeTextBytes(std::string_view(bytes).substr(start, slash - start)).utf8;
        if (slash == bytes.size()) break;
        text += '/';
        start = slash + 1;
    }
    return text;
}

}  // namespace typoran
