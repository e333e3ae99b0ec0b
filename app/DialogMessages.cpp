/*
 * Builds the dialog's message texts from UTF-8 pieces and narrows each whole text to code page 949
 * as its last step. KvfontMakeCommand alone returns UTF-8, because its result goes into
 * BlankGlyphsMessage, which narrows it with the rest. The language is asked for at each call,
 * except for the completion and range messages, which are Korean whatever the user reads.
 */
#include "app/DialogMessages.h"

#include "app/FaceNameUtf8.h"
#include "app/FontOptionMaps.h"
#include "codepoints/Utf8.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/GlyphStyle.h"
#include "platform/framework/Resources.h"
#include "platform/kernel/NarrowText.h"

namespace typoran {

namespace {

bool UserReadsKorean() { return platform::UserResourceLanguage() == LANG_KOREAN_KOREA; }

// "11,172": thousands set apart by commas, in both languages.
std::string Grouped(std::size_t number) {
    std::string digits = std::to_string(number);
    // Works from the right, so that a comma put in never shifts a place still to come: 11172 has
    // five digits, the comma goes in at 2, and the loop ends with 11,172.
    for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// "갂 갃 갅 갆 갋 …": the first few of `codePoints`, and an ellipsis when
// there are more.
std::string Shown(const std::vector<CodePoint>& codePoints) {
    std::string text;
    for (std::size_t i = 0; i < codePoints.size() && i < kBlankCharactersShown; ++i)
        text += (i == 0 ? "" : " ") + EncodeUtf8(codePoints[i]);
    // Exactly five characters get no ellipsis; six show five and the ellipsis.
    if (codePoints.size() > kBlankCharactersShown) text += " …";
    return text;
}

// A word for the shell: in single quotes, each quote of its own closed,
// escaped and opened again.
std::string Quoted(const std::string& word) {
    std::string quoted = "'";
    // A single-quoted shell word has no escape character, so it's becomes 'it'\''s'.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string CompletionMessage() { return platform::Narrow("글꼴이 만들어 졌습니다"); }

std::string NoRangeMessage() { return platform::Narrow("변환할 언어를 선택하세요"); }

std::string NoFontInstalledMessage() {
    return platform::Narrow(UserReadsKorean() ? "설치된 글꼴이 없어 새 글꼴을 만들 수 없습니다"
                                              : "No font is installed, so no new font can be made");
}

std::string WriteFailedMessage(const std::string& reasonUtf8) {
    return platform::Narrow(
        (UserReadsKorean() ? "글꼴 파일을 쓰지 못했습니다.\n" : "The font file was not written.\n") + reasonUtf8);
}

std::string BlankGlyphsMessage(const BlankGlyphs& blank, const std::string& commandUtf8) {
    // The empty text is the job's sign to show no box.
    if (blank.hangul.empty() && blank.lettersAndDigits.empty()) return {};
    const bool korean = UserReadsKorean();
    // Each entry refers to the caller's vector without copying it, so the table must not outlive
    // this call.
    const struct {
        const std::vector<CodePoint>& blank;
        std::size_t of;
        const char* korean;
        const char* english;
    } lists[] = {
        {blank.hangul, std::size_t(kHangulSyllableCount), "한글", "Hangul syllables"},
        {blank.lettersAndDigits, std::size_t(2 * kLetterCount + kDigitCount), "영숫자", "letters and digits"},
    };
    std::string text;
    for (const auto& list : lists) {
        if (list.blank.empty()) continue;
        const std::string count = Grouped(list.blank.size()), of = Grouped(list.of), shown = Shown(list.blank);
        text += korean ? std::string(list.korean) + " " + of + "자 중 " + count + "자가 빈 글자로 나왔습니다 (" +
                             shown + "). 이 글꼴에는 그 글자가 없습니다.\n"
                       : count + " of " + of + " " + list.english + " came out blank (" + shown +
                             "): this face does not draw them.\n";
    }
    // One command, so that it stays on a line of its own in the box.
    text += korean ? "\n빈 글자를 기본 글꼴의 글자로 채우려면:\n" + commandUtf8 +
                         " --missing base\n(다른 글꼴의 글자로는 --missing fallback)"
                   : "\nTo fill them with the base font's glyphs:\n" + commandUtf8 +
                         " --missing base\n(or --missing fallback: from another face)";
    return platform::Narrow(text);
}

std::string KvfontMakeCommand(const FontOptions& options) {
    const auto face = FaceNameUtf8(options.FaceName);
    // A name that is not valid code page 949 gives the empty word ''.
    std::string command = "kvfont make --face " + Quoted(face ? *face : std::string()) + " --as-dialog";
    // SizeIndex must be within 0 to 6, since GenerationHeight indexes its table unchecked.
    if (const int height = GenerationHeight(options.SizeIndex); height != kDefaultCellHeight)
        command += " --size " + std::to_string(height);
    if (WeightOf(options.WeightIndex) != kBoldWeight) command += " --weight normal";
    // Each option narrows the file to one range, so both ranges together need neither. Both off
    // adds none either, but the make step refuses that choice before a job starts.
    if (options.HangulRange != 0 && options.AsciiRange == 0) command += " --hangul";
    if (options.HangulRange == 0 && options.AsciiRange != 0) command += " --ascii";
    return command;
}

}  // namespace typoran
