/*
 * Runs ParseCodePointRange over a table of texts, each paired with the range it must give or with
 * nullopt. One loop takes either path per row: a good row compares the range, a bad one inspects
 * the refusal's message. A second test ties the widest range to the font's code point count.
 */
#include "codepoints/CodePointRange.h"

#include <gtest/gtest.h>

#include <optional>

namespace typoran {
namespace {

struct RangeCase {
    // Carries its own length, so a row can hold a NUL: the last row is 7 bytes, where the bare
    // literal would end at 6 and read as the good U+0041.
    std::string_view text;
    std::optional<CodePointRange> expected;  // nullopt: refused
};

const RangeCase kRangeCases[] = {
    {"U+AC00-U+D7A3", CodePointRange{0xAC00, 0xD7A3}},
    {"U+0-U+FFFF", CodePointRange{0x0000, 0xFFFF}},
    {"u+0041-u+005a", CodePointRange{0x41, 0x5A}},
    {"U+20-U+7f", CodePointRange{0x20, 0x7F}},
    {"U+0041", CodePointRange{0x41, 0x41}},
    {"U+FFFF", CodePointRange{0xFFFF, 0xFFFF}},
    {"U+0041-U+0041", CodePointRange{0x41, 0x41}},
    {"", std::nullopt},
    {"U+", std::nullopt},
    {"AC00-D7A3", std::nullopt},
    {"0xAC00", std::nullopt},
    {"U+10000", std::nullopt},  // five digits: beyond the font
    {"U+00041", std::nullopt},  // five digits even with a leading zero
    {"U+0041-U+12345", std::nullopt},
    {"U+0042-U+0041", std::nullopt},  // first above last
    {"U+0041-", std::nullopt},
    {"U+0041-0042", std::nullopt},
    {"U+0041--U+0042", std::nullopt},
    {"U+0041-U+0042-U+0043", std::nullopt},
    {" U+0041", std::nullopt},
    {"U+0041 ", std::nullopt},
    {"U+G000", std::nullopt},
    {"U+-1", std::nullopt},
    {"U+0041..U+0042", std::nullopt},
    {std::string_view("U+0041\0", 7), std::nullopt},
};

TEST(ParseCodePointRange, ReadsGoodRangesAndRefusesBadOnes) {
    for (const RangeCase& c : kRangeCases) {
        SCOPED_TRACE(std::string(c.text));
        const auto parsed = ParseCodePointRange(c.text);
        if (c.expected) {
            // ASSERT leaves the test on a refusal, so *parsed is not read without a value; later
            // rows then go unrun.
            ASSERT_TRUE(parsed) << parsed.failure().message;
            EXPECT_EQ(*parsed, *c.expected);
        } else {
            ASSERT_FALSE(parsed);
            // One line that quotes what was given.
            EXPECT_NE(parsed.failure().message.find("'" + std::string(c.text) + "'"), std::string::npos)
                << parsed.failure().message;
            EXPECT_EQ(parsed.failure().message.find('\n'), std::string::npos);
        }
    }
}

TEST(ParseCodePointRange, TheWholeFontIsTheLargestRange) {
    const auto all = ParseCodePointRange("U+0000-U+FFFF");
    ASSERT_TRUE(all);
    // Both ends count: 0xFFFF - 0 + 1 = 65536.
    EXPECT_EQ(all->Count(), kCodePointCount);
}

}  // namespace
}  // namespace typoran
