/*
 * Converts between UTF-8 and characters. The three readers share ReadCharacter, which judges the
 * character at the front of a view, and differ in what they do with a bad one: DecodeUtf8 fails
 * with its offset, while ValidUtf8 and Utf8Characters put U+FFFD for one byte and read on. The
 * encoders go the other way and replace what UTF-8 cannot hold.
 */
#include "codepoints/Utf8.h"

#include <cstdint>
#include <string>

#include "codepoints/CodePointRange.h"

namespace typoran {

namespace {

Failure Malformed(std::size_t offset, std::string_view why) {
    return Failure{"the text is not valid UTF-8: " + std::string(why) + " at byte " + std::to_string(offset)};
}

// The character at the front of `text` (not empty): its value and length,
// or what keeps it from being well-formed UTF-8.
struct Character {
    std::uint32_t value = 0;
    std::size_t length = 0;
    const char* problem = nullptr;  // null for a well-formed character
};

// The lead byte gives the length and the top bits, and each continuation byte adds six more: E2 82
// AC goes 0x2, 0x82, 0x20AC, with length 3. `text` must not be empty, since its first byte is read
// unchecked.
Character ReadCharacter(std::string_view text) {
    const auto lead = static_cast<std::uint8_t>(text[0]);
    if (lead < 0x80) return {lead, 1};
    std::size_t continuations;
    std::uint32_t value;
    std::uint32_t smallest;  // below this the character has a shorter form
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3, value = lead & 0x07u, smallest = 0x10000;
    } else if (lead >= 0x80 && lead <= 0xBF) {
        return {0, 1, "a continuation byte without a lead byte"};
    } else {
        // C0 and C1 could only start an overlong form of U+0000-U+007F;
        // F5-FF would start a value above U+10FFFF.
        return {0, 1, "a byte that never occurs in UTF-8"};
    }
    for (std::size_t k = 1; k <= continuations; ++k) {
        // Tested before text[k] is read, as the view may end inside a character.
        if (k == text.size()) return {0, 1, "a character cut short"};
        const auto next = static_cast<std::uint8_t>(text[k]);
        if ((next & 0xC0u) != 0x80u) return {0, 1, "a character cut short"};
        value = (value << 6) | (next & 0x3Fu);
    }
    // The lead byte alone cannot rule these out: E0 80 80 folds to 0, below 0x800, and F4 90 80 80
    // to 0x110000.
    if (value < smallest) return {0, 1, "an overlong form"};
    if (value >= 0xD800 && value <= 0xDFFF) return {0, 1, "an encoded surrogate"};
    if (value > 0x10FFFF) return {0, 1, "a value above U+10FFFF"};
    return {value, continuations + 1};
}

}  // namespace

Expected<std::vector<CodePoint>> DecodeUtf8(std::string_view text) {
    std::vector<CodePoint> codePoints;
    codePoints.reserve(text.size());
    for (std::size_t start = 0; start < text.size();) {
        const Character c = ReadCharacter(text.substr(start));
        if (c.problem != nullptr) return Malformed(start, c.problem);
        if (c.value > 0xFFFF) {
            return Failure{"the text holds " + CodePointName(c.value) + " at byte " + std::to_string(start) +
                           ", above U+FFFF, which the font has no place for"};
        }
        codePoints.push_back(static_cast<CodePoint>(c.value));
        start += c.length;
    }
    return codePoints;
}

std::string EncodeUtf8(CodePoint cp) {
    // Without this a surrogate would take the three-byte branch and give bytes that ReadCharacter
    // refuses.
    if (cp >= 0xD800 && cp <= 0xDFFF) cp = 0xFFFD;
    std::string bytes;
    if (cp < 0x80) {
        bytes += char(cp);
    } else if (cp < 0x800) {
        bytes += char(0xC0 | (cp >> 6));
        bytes += char(0x80 | (cp & 0x3F));
    } else {
        // U+AC00 becomes EA B0 80.
        bytes += char(0xE0 | (cp >> 12));
        bytes += char(0x80 | ((cp >> 6) & 0x3F));
        bytes += char(0x80 | (cp & 0x3F));
    }
    return bytes;
}

std::string ValidUtf8(std::string_view text) {
    std::string valid;
    // A first guess only: each replaced byte grows to the three bytes of U+FFFD, so the result can
    // be longer than `text`.
    valid.reserve(text.size());
    while (!text.empty()) {
        const Character c = ReadCharacter(text);
        const std::size_t length = c.problem == nullptr ? c.length : 0;
        if (length == 0) {
            valid += EncodeUtf8(0xFFFD);
            // Dropping a single byte keeps a good character that follows a broken one: E2 41 gives
            // U+FFFD and then "A".
            text.remove_prefix(1);
        } else {
            valid += text.substr(0, length);
            text.remove_prefix(length);
        }
    }
    return valid;
}

std::u32string Utf8Characters(std::string_view text) {
    std::u32string characters;
    characters.reserve(text.size());
    while (!text.empty()) {
        const Character c = ReadCharacter(text);
        characters += c.problem == nullptr ? char32_t(c.value) : U'\uFFFD';
        text.remove_prefix(c.problem == nullptr ? c.length : 1);
    }
    return characters;
}

std::string EncodeCharacter(char32_t character) {
    // The cast loses nothing up to U+FFFF, and EncodeUtf8 deals with the surrogates in that span.
    if (character <= 0xFFFF) return EncodeUtf8(static_cast<CodePoint>(character));
    if (character > 0x10FFFF) return EncodeUtf8(0xFFFD);
    std::string bytes;
    // Four bytes carry 3 + 6 + 6 + 6 bits: U+1F600 becomes F0 9F 98 80.
    bytes += char(0xF0 | (character >> 18));
    bytes += char(0x80 | ((character >> 12) & 0x3F));
    bytes += char(0x80 | ((character >> 6) & 0x3F));
    bytes += char(0x80 | (character & 0x3F));
    return bytes;
}

}  // namespace typoran
