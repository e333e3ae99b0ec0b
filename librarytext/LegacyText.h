#pragma once
// Text in the one-byte fields of old tags and playlists, which claim to be
// Latin-1 but in Korean libraries are often code page 949: old taggers
// wrote the bytes of the system's code page into them.

#include <filesystem>
#include <string>
#include <string_view>

namespace typoran {

// How text was read: plain ASCII, UTF-8, or one of the two legacy code pages.
enum class LegacyEncoding { Ascii, Utf8, Latin1, Cp949 };

struct LegacyText {
    std::string utf8;
    LegacyEncoding encoding = LegacyEncoding::Ascii;
};

// Decodes `bytes` of a field that claims Latin-1 (or names no encoding).
// They are taken for code page 949 when they decode as it without error
// and most of their two-byte characters end in a byte of 0xA1 or more, as
// Korean text does: in Latin-1 text an accented letter is mostly followed
// by a plain one. Otherwise Latin-1. A pure function.
LegacyText DecodeLegacyText(std::string_view bytes);

// Decodes the bytes of a text file or a file name: UTF-8 when they are
// well-formed UTF-8 (a byte-order mark dropped), else as DecodeLegacyText.
LegacyText DecodeTextBytes(std::string_view bytes);

// `path` as the player shows its names: each component decoded as
// DecodeTextBytes does, so that a name an old player wrote in code page 949
// reads as the Hangul that was counted, not as stray bytes. Control
// characters are kept: whoever prints the text decides what they become.
std::string DecodePathText(const std::filesystem::path& path);

}  // namespace typoran
