#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/CodePage.h"
#include "platform/kernel/Kernel.h"

namespace {

struct Character {
    char16_t unit;
    std::string cp949;
};

// Both ends of the syllables and the first of the extension range that
// code page 949 adds to KS X 1001, with a letter for the one-byte case.
const Character kCharacters[] = {
    {u'가', "\xB0\xA1"},
    {u'갂', "\x81\x41"},  // U+AC02, not in KS X 1001
    {u'힣', "\xC6\x52"},
    {u'A', "A"},
};

TEST(CodePageCalls, ConvertsEachCharacterBothWays) {
    for (const auto& character : kCharacters) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(character.unit));
        char bytes[4] = {};
        const int written = WideCharToMultiByte(CP_ACP, 0, &character.unit, 1, bytes, sizeof bytes, nullptr, nullptr);
        EXPECT_EQ(std::string(bytes, std::size_t(written)), character.cp949);

        WCHAR unit = 0;
        EXPECT_EQ(MultiByteToWideChar(949, 0, character.cp949.data(), int(character.cp949.size()), &unit, 1), 1);
        EXPECT_EQ(unit, character.unit);
    }
}

TEST(CodePageCalls, CountMinusOneIncludesTheZero) {
    WCHAR units[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\xB0\xA1"
                                  "A",
                                  -1, units, 8),
              3);
    EXPECT_EQ(std::u16string(units, 3), std::u16string(u"가A\0", 3));

    char bytes[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"가A", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("\xB0\xA1"
                                                 "A\0",
                                                 4));
}

TEST(CodePageCalls, ZeroSizeAsksForTheSizeAndASmallBufferGivesZero) {
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"가나A", -1, nullptr, 0, nullptr, nullptr), 6);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\xB0\xA1\xB3\xAA"
                                  "A",
                                  -1, nullptr, 0),
              4);

    char bytes[5] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"가나A", -1, bytes, 5, nullptr, nullptr), 0);
    WCHAR units[3] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0,
                                  "\xB0\xA1\xB3\xAA"
                                  "A",
                                  -1, units, 3),
              0);
}

TEST(CodePageCalls, UnusableArgumentsGiveZero) {
    WCHAR units[4];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "A", 0, units, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, nullptr, 1, units, 4), 0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "A", 1, units, 4), 0);  // a code page the stand-in lacks
    char bytes[4];
    // UTF-8 has every character, and the desktop refuses a default for it.
    BOOL usedDefault = FALSE;
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"A", 1, bytes, 4, nullptr, &usedDefault), 0);
}

TEST(CodePageCalls, InvalidBytesBecomeReplacementCharacters) {
    // A lone lead byte at the end, and a lead byte before a byte that
    // cannot follow it (which then stands for itself).
    WCHAR units[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "A\xB0", 2, units, 8), 2);
    EXPECT_EQ(std::u16string(units, 2), u"A\uFFFD");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xB0 B", 3, units, 8), 3);
    EXPECT_EQ(std::u16string(units, 3), u"\uFFFD B");
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "A\xB0", 2, units, 8), 0);
    // An unassigned pair that iconv takes whole before it refuses it: one
    // replacement, and nothing read past the end.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\xA2\xE8", 2, units, 8), 1);
    EXPECT_EQ(units[0], u'\uFFFD');
}

TEST(CodePageCalls, CharactersTheCodePageLacksBecomeTheDefault) {
    char bytes[8] = {};
    BOOL usedDefault = FALSE;
    // U+0100 is not in code page 949; an emoji is a surrogate pair, one
    // character.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"A\u0100\U0001F600", 4, bytes, 8, nullptr, &usedDefault), 3);
    EXPECT_EQ(std::string(bytes, 3), "A??");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u0100", 1, bytes, 8, "*", &usedDefault), 1);
    EXPECT_EQ(bytes[0], '*');
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"가", 1, bytes, 8, nullptr, &usedDefault), 2);
    EXPECT_FALSE(usedDefault);
}

TEST(CodePageCalls, Utf8KeepsEveryCharacterAndReplacesLoneSurrogates) {
    const std::u16string text = u"가A\U0001F600";
    char bytes[16] = {};
    const int written = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes, 16, nullptr, nullptr);
    EXPECT_EQ(std::string(bytes, std::size_t(written)),
              "\xEA\xB0\x80"
              "A\xF0\x9F\x98\x80");
    WCHAR units[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bytes, written, units, 8), 4);
    EXPECT_EQ(std::u16string(units, 4), text);

    const char16_t lone[] = {u'A', char16_t(0xD800), u'B'};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, lone, 3, bytes, 16, nullptr, nullptr), 5);
    EXPECT_EQ(std::string(bytes, 5),
              "A\xEF\xBF\xBD"
              "B");
}

TEST(CodePage, PrefixNeverSplitsATwoByteCharacter) {
    struct Case {
        std::string text;
        std::size_t maxBytes, length;
    };
    const Case cases[] = {
        {"ABC", 2, 2},       {"A\xB0\xA1", 2, 1},                         // the second byte of 가 would not fit
        {"A\xB0\xA1", 3, 3}, {"\xB0\xA1\xB3\xAA", 3, 2}, {"\xB0", 5, 0},  // a lead byte without its second byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(typoran::platform::Cp949PrefixLength(c.text, c.maxBytes), c.length) << c.text << " " << c.maxBytes;
}

}  // namespace
