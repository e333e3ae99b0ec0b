// The message that tells of blank glyphs in a new font file, in both
// languages, and the kvfont command it names.

#include "app/DialogMessages.h"

#include <gtest/gtest.h>

#include "tests/framework/FrameworkTesting.h"

namespace typoran {
namespace {

using testing::ScopedLanguage;
using testing::Utf8;

// Both tests run a table of cases and compare the complete text with a literal, so a changed word,
// line break or option order fails. The message test takes the kvfont command as plain text and
// expects ` --missing base` added to it; the command test builds such a line from dialog options.
// With no blank glyphs the message is empty in either language.
TEST(BlankGlyphsMessage, CountsEachRangeShowsTheFirstFewAndNamesTheRemedy) {
    const std::string command = "kvfont make --face 'NanumSquare'";
    // Six blanks are one more than the message lists, so the sixth, 0xAC0C, is replaced by an
    // ellipsis; the two in `both` are listed whole.
    const BlankGlyphs syllables{{0xAC02, 0xAC03, 0xAC05, 0xAC06, 0xAC0B, 0xAC0C}, {}};
    const BlankGlyphs both{{0xAC02, 0xAC03}, {'B'}};
    const struct {
        const char* lang;
        BlankGlyphs blank;
        std::string text;
    } cases[] = {
        {"en_US.UTF-8", syllables,
         "6 of 11,172 Hangul syllables came out blank (갂 갃 갅 갆 갋 …): this face does not draw them.\n"
         "\n"
         "To fill them with the base font's glyphs:\n"
         "kvfont make --face 'NanumSquare' --missing base\n"
         "(or --missing fallback: from another face)"},
        {"ko_KR.UTF-8", both,
         "한글 11,172자 중 2자가 빈 글자로 나왔습니다 (갂 갃). 이 글꼴에는 그 글자가 없습니다.\n"
         "영숫자 62자 중 1자가 빈 글자로 나왔습니다 (B). 이 글꼴에는 그 글자가 없습니다.\n"
         "\n"
         "빈 글자를 기본 글꼴의 글자로 채우려면:\n"
         "kvfont make --face 'NanumSquare' --missing base\n"
         "(다른 글꼴의 글자로는 --missing fallback)"},
        {"en_US.UTF-8", BlankGlyphs{}, ""},
        {"ko_KR.UTF-8", BlankGlyphs{}, ""},
    };
    for (const auto& c : cases) {
        const ScopedLanguage language(c.lang);
        EXPECT_EQ(Utf8(BlankGlyphsMessage(c.blank, command)), c.text) << c.lang;
    }
}

// Defaults are left out of the command: size index 3, weight index 1 and both ranges on add no
// words. Index 0 gives `--size 21` and index 6 gives `--size 27`. One range alone is named.
TEST(KvfontMakeCommand, NamesTheFaceAndWhatDiffersFromKvfontsDefaults) {
    // The face name goes in as CP949 bytes, yet the expected command holds it as UTF-8.
    const auto options = [](const char* faceCp949, int size, int weight, int hangul, int ascii) {
        FontOptions o;
        o.FaceName = faceCp949;
        o.SizeIndex = size;
        o.WeightIndex = weight;
        o.HangulRange = hangul;
        o.AsciiRange = ascii;
        return o;
    };
    const struct {
        FontOptions options;
        std::string command;
    } cases[] = {
        {options("NanumSquare", 3, 1, 1, 1), "kvfont make --face 'NanumSquare' --as-dialog"},
        {options("NanumSquare", 0, 0, 1, 0),
         "kvfont make --face 'NanumSquare' --as-dialog --size 21 --weight normal --hangul"},
        {options("It's", 6, 1, 0, 1), "kvfont make --face 'It'\\''s' --as-dialog --size 27 --ascii"},
        {options(testing::Cp949("나눔고딕").c_str(), 3, 1, 1, 1), "kvfont make --face '나눔고딕' --as-dialog"},
    };
    for (const auto& c : cases) EXPECT_EQ(KvfontMakeCommand(c.options), c.command);
}

}  // namespace
}  // namespace typoran
