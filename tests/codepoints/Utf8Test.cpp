#include "codepoints/Utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace typoran {
namespace {

struct Utf8Case {
    std::string_view text;
    std::optional<std::vector<CodePoint>> expected;  // nullopt: refused
    std::string_view messagePart = {};               // what the refusal names
};

const Utf8Case kUtf8Cases[] = {
    // Valid, at the edges of each length.
    {"", std::vector<CodePoint>{}},
    {std::string_view("\0", 1), std::vector<CodePoint>{0x0000}},
    {"A\x7F", std::vector<CodePoint>{0x41, 0x7F}},
    {"\xC2\x80\xDF\xBF", std::vector<CodePoint>{0x80, 0x7FF}},
    {"\xE0\xA0\x80", std::vector<CodePoint>{0x800}},
    {"\xED\x9F\xBF\xEE\x80\x80", std::vector<CodePoint>{0xD7FF, 0xE000}},
    {"\xEF\xBF\xBF", std::vector<CodePoint>{0xFFFF}},
    {"\xEA\xB0\x80\xED\x9E\xA3", std::vector<CodePoint>{0xAC00, 0xD7A3}},
    {"a\nb", std::vector<CodePoint>{'a', '\n', 'b'}},
    // Truncated: at the end, or cut by another character.
    {"A\xC2", std::nullopt, "byte 1"},
    {"\xE0\xA0", std::nullopt, "byte 0"},
    {"\xF0\x9F\x98", std::nullopt, "byte 0"},
    {"\xE0\xA0"
     "A",
     std::nullopt, "byte 0"},
    {"AB\xC2\xE0\xA0\x80", std::nullopt, "byte 2"},
    // Bytes out of place.
    {"\x80", std::nullopt, "byte 0"},
    {"A\xBF", std::nullopt, "byte 1"},
    {"\xFF", std::nullopt, "byte 0"},
    {"\xF5\x80\x80\x80", std::nullopt, "byte 0"},
    // Overlong forms.
    {"\xC0\x80", std::nullopt, "byte 0"},
    {"\xC1\xBF", std::nullopt, "byte 0"},
    {"\xE0\x9F\xBF", std::nullopt, "overlong"},
    {"\xF0\x8F\xBF\xBF", std::nullopt, "overlong"},
    // Surrogates have cells, but UTF-8 cannot hold them.
    {"\xED\xA0\x80", std::nullopt, "surrogate"},
    {"\xED\xBF\xBF", std::nullopt, "surrogate"},
    // Above U+FFFF: well formed but with no place in the font.
    {"\xF0\x90\x80\x80", std::nullopt, "U+10000"},
    {"ab\xF0\x9F\x98\x80", std::nullopt, "U+1F600 at byte 2"},
    {"\xF4\x8F\xBF\xBF", std::nullopt, "U+10FFFF"},
    {"\xF4\x90\x80\x80", std::nullopt, "above U+10FFFF"},
};

TEST(DecodeUtf8, DecodesWellFormedTextAndRefusesTheRest) {
    for (const Utf8Case& c : kUtf8Cases) {
        std::string shown;
        for (unsigned char b : c.text) shown += std::to_string(b) + " ";
        SCOPED_TRACE("bytes " + shown);
        const auto decoded = DecodeUtf8(c.text);
        if (c.expected) {
            ASSERT_TRUE(decoded) << decoded.failure().message;
            EXPECT_EQ(*decoded, *c.expected);
        } else {
            ASSERT_FALSE(decoded);
            EXPECT_NE(decoded.failure().message.find(c.messagePart), std::string::npos) << decoded.failure().message;
        }
    }
}

}  // namespace
}  // namespace typoran
