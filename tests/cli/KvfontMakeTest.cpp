// kvfont make and kvfont faces, run as a user runs them, over the fonts of
// the test configuration.

#include <gtest/gtest.h>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "tests/cli/KvfontRunner.h"

namespace typoran::cli {
namespace {

// Runs kvfont make and kvfont faces in temporary directories and checks exit status, output text
// and the files left behind. Made fonts are compared with the base image or, byte for byte, with a
// second run; refused commands must give one error line and leave the directory empty.
// InHangulRange accepts the 11,172 code points from U+AC00 to U+D7A3, both ends included, and
// splits the comparison into characters that should change and those that must not. Tests that
// depend on language pass shell text that sets the locale for kvfont.
bool InHangulRange(CodePoint cp) { return cp >= 0xAC00 && cp <= 0xD7A3; }

TEST(KvfontMake, OnlyTheSelectedRangeDiffersFromTheBase) {
    TempDirectory dir;
    // Without -o the file is named after the face, and -C says which folder it goes into.
    const Outcome made = Kvfont({"make", "--face", "NanumGothic", "--hangul", "-C", dir.path().string()}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("KVFONT(NanumGothic).FNT"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("face: NanumGothic"), std::string::npos) << made.out;
    EXPECT_NE(made.out.find("characters the face lacks: 0"), std::string::npos) << made.out;

    auto image = ReadFontImageFile(dir / "KVFONT(NanumGothic).FNT");
    ASSERT_TRUE(image) << image.failure().message;
    int changedSyllables = 0, changedElsewhere = 0;
    for (unsigned u = 0; u < kCodePointCount; ++u) {
        const auto cp = CodePoint(u);
        const bool differs =
            (*image)->Cell(cp) != BaseFontImage().Cell(cp) || (*image)->Width(cp) != BaseFontImage().Width(cp);
        if (InHangulRange(cp))
            changedSyllables += differs;
        else
            changedElsewhere += differs;
    }
    // The bound is below the full 11,172, so up to 171 syllables may come out the same as in the
    // base without failing the test.
    EXPECT_GT(changedSyllables, 11'000);
    EXPECT_EQ(changedElsewhere, 0) << "the letters, digits and everything else keep the base glyphs";
    // Every syllable's width follows the measuring rule: rightmost ink + 1.
    for (unsigned u = 0xAC00; u <= 0xD7A3; ++u) {
        const auto cp = CodePoint(u);
        // Ink that ends in column 20 must give width 21. ASSERT stops at the first syllable that
        // breaks the rule, which spares the log thousands of equal failures.
        ASSERT_EQ((*image)->Width(cp), (*image)->Cell(cp).RightmostInkColumn() + 1) << std::hex << u;
    }
}

TEST(KvfontMake, TheFileIsTheSameWhateverTheNumberOfWorkers) {
    // Both runs write the same file name, so each needs its own directory.
    TempDirectory one, four;
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--jobs", "1"}, one.path()).status, 0);
    ASSERT_EQ(Kvfont({"make", "--face", "NanumGothic", "--jobs", "4"}, four.path()).status, 0);
    // Compared inside EXPECT_TRUE, so a difference does not print both files' bytes.
    EXPECT_TRUE(ReadWholeFile(one / "KVFONT(NanumGothic).FNT") == ReadWholeFile(four / "KVFONT(NanumGothic).FNT"));
}

TEST(KvfontMake, AFaceThatIsNotInstalledIsRefusedWithSimilarNames) {
    // LC_ALL and LC_MESSAGES take precedence over LANG, and an empty value counts as unset, so
    // both are emptied to let LANG decide.
    const std::string english = "export LC_ALL= LC_MESSAGES= LANG=C;";
    const std::string korean = "export LC_ALL= LC_MESSAGES= LANG=ko_KR.UTF-8;";
    const struct {
        const char* face;
        std::string language;
        const char* said;
    } cases[] = {
        {"NanumGotic", "", "no installed face is called 'NanumGotic'; did you mean NanumGothic?"},
        {"nanum myeongjo", "", "did you mean NanumMyeongjo?"},
        {"No Such Face", "", "no installed face is called 'No Such Face'; 'kvfont faces' lists them"},
        // The families listed by their English names are found by their
        // Korean ones, and the other way round.
        {"나눔 고딕", english, "did you mean 나눔고딕, 나눔고딕코딩 or 나눔바른고딕?"},
        {"Gothic", korean, "did you mean NanumGothic, NanumBarunGothic or NanumGothicCoding?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        TempDirectory dir;
        const Outcome outcome = Kvfont({"make", "--face", c.face, "--ascii"}, dir.path(), c.language);
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, c.said);
        // Whatever names are suggested, the refusal must also mention the option that would let
        // the run go on.
        EXPECT_NE(outcome.err.find("--allow-substitute"), std::string::npos) << outcome.err;
        EXPECT_TRUE(dir.Entries().empty());
    }
}

TEST(KvfontMake, AFaceThatIsNotInstalledIsMadeInTheSubstituteWhenAllowedAndSaysSo) {
    TempDirectory dir;
    const Outcome made = Kvfont({"make", "--face", "No Such Face", "--ascii", "--allow-substitute"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("note: no installed family is named \"No Such Face\""), std::string::npos) << made.out;
    // The file carries the name that was asked for, not that of the face which stood in for it.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(No Such Face).FNT"});
}

TEST(KvfontMake, ALatinFaceGetsItsHangulFromAFallbackAndSaysWhich) {
    TempDirectory dir;
    const Outcome made = Kvfont({"make", "--face", "DejaVu Sans"}, dir.path());
    ASSERT_EQ(made.status, 0) << made.err;
    // With no range chosen, make converts 11,172 syllables and 62 letters and digits, 11,234 in
    // all. The face has the 62 and lacks every syllable.
    EXPECT_NE(made.out.find("characters the face lacks: 11172 of 11234"), std::string::npos) << made.out;
    // The text stops before the face's name, because the test does not fix which fallback is used.
    EXPECT_NE(made.out.find("11172 drawn by "), std::string::npos) << made.out;
}

TEST(KvfontMake, BadInputGetsOneLineAndLeavesNoFile) {
    // The cases cover a missing option, bad values, an unknown option, a folder that does not
    // exist and stray operands. `24px` shows that a number followed by other text is refused too.
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"make"}, "--face"},
        {{"make", "--face", "NanumGothic", "--size", "20"}, "--size"},
        {{"make", "--face", "NanumGothic", "--size", "28"}, "--size"},
        {{"make", "--face", "NanumGothic", "--size", "24px"}, "--size"},
        {{"make", "--face", "NanumGothic", "--weight", "heavy"}, "--weight"},
        {{"make", "--face", "NanumGothic", "--jobs", "0"}, "--jobs"},
        {{"make", "--face", "NanumGothic", "--italic"}, "unknown option"},
        {{"make", "--face", "NanumGothic", "-C", "missing"}, "No such file or directory"},
        {{"make", "--face", "NanumGothic", "extra"}, "operand"},
        {{"faces", "extra"}, "operand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        // A fresh directory for each case, so the check that it is empty speaks for that run
        // alone.
        TempDirectory dir;
        const Outcome outcome = Kvfont(c.args, dir.path());
        EXPECT_EQ(outcome.status, 2);
        ExpectOneErrorLine(outcome, c.said);
        EXPECT_TRUE(dir.Entries().empty());
    }
}

TEST(KvfontFaces, ListsTheFamiliesInTheDialogsOrderUnderTheUsersLanguage) {
    TempDirectory dir;
    const Outcome english = Kvfont({"faces"}, dir.path(), "export LC_ALL= LC_MESSAGES= LANG=C;");
    ASSERT_EQ(english.status, 0) << english.err;
    EXPECT_NE(english.out.find("NanumGothic\tHangul: all 11,172\tletters and digits: yes\n"), std::string::npos)
        << english.out;
    EXPECT_NE(english.out.find("DejaVu Sans\tHangul: none\tletters and digits: yes\n"), std::string::npos)
        << english.out;
    // Every number with its thousands set off alike.
    EXPECT_NE(english.out.find("NanumSquare\tHangul: the 2,350 common, 2,479 of 11,172\tletters and digits: yes\n"),
              std::string::npos)
        << english.out;
    EXPECT_EQ(english.out.find('@'), std::string::npos);
    std::vector<std::string> lines;
    // Cuts the list at each newline and drops the newline itself: "a\nb\n" gives "a" and "b". Text
    // after the last newline would not be kept.
    for (std::size_t start = 0, end; (end = english.out.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(english.out.substr(start, end - start));
    auto lower = [](std::string s) {
        // std::tolower is undefined for negative values other than EOF, and bytes of UTF-8 names
        // can be negative where char is signed, hence the cast.
        for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Comparing neighbours is enough to prove the whole order. Entire lines are compared, but the
    // tab after the name sorts before a space, so a name still comes ahead of a longer one that
    // begins with it and a space.
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LE(lower(lines[i - 1]), lower(lines[i]));

    const Outcome korean = Kvfont({"faces"}, dir.path(), "export LC_ALL= LC_MESSAGES= LANG=ko_KR.UTF-8;");
    ASSERT_EQ(korean.status, 0) << korean.err;
    // The tab ends the name, so a longer family name that begins the same way does not satisfy the
    // check.
    EXPECT_NE(korean.out.find("나눔고딕\t"), std::string::npos) << korean.out;

    const Outcome hangul = Kvfont({"faces", "--hangul"}, dir.path(), "export LC_ALL= LC_MESSAGES= LANG=C;");
    ASSERT_EQ(hangul.status, 0) << hangul.err;
    EXPECT_NE(hangul.out.find("NanumGothic\t"), std::string::npos) << hangul.out;
    // DejaVu Sans was listed above with no Hangul, so its absence here shows that --hangul filters
    // the list.
    EXPECT_EQ(hangul.out.find("DejaVu"), std::string::npos) << hangul.out;
}

}  // namespace
}  // namespace typoran::cli
