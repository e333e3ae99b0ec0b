/*
 * Reads and writes code points in U+ notation. Both parsers cut pieces off the front of `rest`, a
 * second view, with TakeCodePoint and refuse leftovers, while `text` stays whole for the message.
 */
#include "codepoints/CodePointRange.h"

#include <cstdio>
#include <optional>
#include <string>

namespace typoran {

namespace {

// The -1 for other characters is what ends the digit loop in TakeCodePoint.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Reads "U+" and 1-4 hex digits from the front of `text`, taking them off.
std::optional<CodePoint> TakeCodePoint(std::string_view& text) {
    if (text.size() < 2 || (text[0] != 'U' && text[0] != 'u') || text[1] != '+') return std::nullopt;
    text.remove_prefix(2);
    unsigned value = 0;
    std::size_t digits = 0;
    // A fifth digit is read only to be refused, so the value stays small.
    while (digits < text.size() && digits <= 4 && HexDigitValue(text[digits]) >= 0) {
        value = value * 16 + static_cast<unsigned>(HexDigitValue(text[digits]));
        ++digits;
    }
    // "U+41" gives 4 * 16 + 1 = 0x41; "U+12345" stops with `digits` at 5 and is refused. The "U+"
    // is already off `text` by then, so a caller must not read on after a failure.
    if (digits == 0 || digits > 4) return std::nullopt;
    text.remove_prefix(digits);
    return static_cast<CodePoint>(value);
}

}  // namespace

Expected<CodePointRange> ParseCodePointRange(std::string_view text) {
    const auto bad = [&](std::string_view why) {
        return Failure{"bad range '" + std::string(text) + "': " + std::string(why)};
    };
    std::string_view rest = text;
    const auto first = TakeCodePoint(rest);
    if (!first) return bad("expected U+XXXX or U+XXXX-U+YYYY with 1 to 4 hex digits each");
    if (rest.empty()) return CodePointRange{*first, *first};
    if (rest[0] != '-') return bad("expected U+XXXX or U+XXXX-U+YYYY with 1 to 4 hex digits each");
    rest.remove_prefix(1);
    const auto last = TakeCodePoint(rest);
    if (!last || !rest.empty()) return bad("expected U+XXXX or U+XXXX-U+YYYY with 1 to 4 hex digits each");
    // Equal ends pass as a range of one. CodePointRange::Count relies on this order: its unsigned
    // subtraction would wrap otherwise.
    if (*first > *last) return bad("the first code point is above the last");
    return CodePointRange{*first, *last};
}

Expected<CodePoint> ParseCodePoint(std::string_view text) {
    std::string_view rest = text;
    const auto cp = TakeCodePoint(rest);
    if (!cp || !rest.empty())
        return Failure{"bad code point '" + std::string(text) + "': expected U+XXXX with 1 to 4 hex digits"};
    return *cp;
}

std::string CodePointName(std::uint32_t value) {
    char name[16];
    // The 4 is a minimum width: 0x41 gives "U+0041", 0x1F600 gives "U+1F600". Eight digits, the
    // most 32 bits need, still fit in `name`.
    std::snprintf(name, sizeof name, "U+%04X", unsigned{value});
    return name;
}

}  // namespace typoran
