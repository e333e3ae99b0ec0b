// kvfont make's choices of what to convert and how wide: --chars-from a
// music library, --widths fixed, --digits-equal, and the fallback faces
// of --missing fallback.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/MusicLibrary.h"

namespace typoran::cli {
namespace {

namespace fs = std::filesystem;

// On failure this records the error and returns a default image instead of null, so callers may
// dereference the result at once. The test goes on, but it is already marked as failed.
std::unique_ptr<FontImage> ReadFont(const fs::path& path) {
    auto image = ReadFontImageFile(path);
    EXPECT_TRUE(image) << (image ? "" : image.failure().message);
    return image ? std::move(*image) : std::make_unique<FontImage>();
}

// The code points whose cell or width differs from the base image.
std::set<CodePoint> Changed(const FontImage& image) {
    std::set<CodePoint> changed;
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        const auto cp = static_cast<CodePoint>(u);
        // A changed width is enough to count, so a character whose new cell happens to equal the
        // base's is still found if its measured width differs.
        if (image.Cell(cp) != BaseFontImage().Cell(cp) || image.Width(cp) != BaseFontImage().Width(cp))
            changed.insert(cp);
    }
    return changed;
}

TEST(KvfontMakeCharsFrom, ConvertsExactlyTheCharactersALibraryShowsAloneOrWithTheRanges) {
    testing_support::MusicLibrary library;
    WriteMusicLibrary(library);
    // The commands run inside the library's directory, which is why "music" and the output names
    // can be relative.
    const fs::path& directory = library.directory.path();

    const Outcome alone =
        Kvfont({"make", "--face", "NanumGothic", "--chars-from", "music", "-o", "alone.FNT", "--report", "alone.json"},
               directory);
    ASSERT_EQ(alone.status, 0) << alone.err;
    // 54 characters with ink, 25 of them letters and digits; not the
    // blanks, not the one beyond U+FFFF.
    EXPECT_EQ(nlohmann::json::parse(ReadText(directory / "alone.json"))["converted"], 54);
    // The set holds code points and no reference to the image, so the temporary image may go away
    // at the end of this statement.
    const std::set<CodePoint> changed = Changed(*ReadFont(directory / "alone.FNT"));
    for (const CodePoint cp : std::vector<CodePoint>{0xBDC1, 0xC88B, 'B', 'j', 0x00E9})
        EXPECT_TRUE(changed.count(cp)) << cp;
    // The space is in the library's text but has no ink, and the other two stand for characters it
    // does not show. All three must keep the base's cell and width.
    for (const CodePoint cp : std::vector<CodePoint>{' ', 'Z', 0xAC01}) EXPECT_FALSE(changed.count(cp)) << cp;

    const Outcome withAscii = Kvfont({"make", "--face", "NanumGothic", "--chars-from", "music", "--ascii", "--range",
                                      "U+3042", "-o", "both.FNT", "--report", "both.json"},
                                     directory);
    ASSERT_EQ(withAscii.status, 0) << withAscii.err;
    // The sources are joined as a set. --ascii brings 62 letters and digits, of which 25 are
    // already among the library's 54, and U+3042 is new: 54 + 62 - 25 + 1 = 92.
    EXPECT_EQ(nlohmann::json::parse(ReadText(directory / "both.json"))["converted"], 54 + 62 - 25 + 1);
}

TEST(KvfontMakeWidths, FixedGivesEveryConvertedGlyphOneWidthAndDigitsEqualOneToTheDigits) {
    TempDirectory directory;
    const std::vector<std::string> syllables{"make", "--face", "NanumGothic", "--range", "U+AC00-U+AC3F"};
    // Makes the 64 syllables with the given width options and returns the distinct widths found. A
    // single element in the set means that all of them share one width.
    const auto widthsOf = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = syllables;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"-o", "out.FNT"});
        const Outcome outcome = Kvfont(args, directory.path());
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const auto image = ReadFont(directory / "out.FNT");
        std::set<int> widths;  // the widths the syllables have
        for (CodePoint cp = 0xAC00; cp <= 0xAC3F; ++cp) widths.insert(image->Width(cp));
        return widths;
    };
    const std::set<int> measured = widthsOf({});
    // If the measured widths were all equal, plain "fixed" would pass without doing anything, so
    // the test first requires at least two.
    ASSERT_GT(measured.size(), 1u) << "the face's syllables differ in width";
    EXPECT_EQ(widthsOf({"--widths", "fixed:23"}), std::set<int>{23});
    // A set is ordered, so rbegin is its largest element. If the measured widths were 20, 22 and
    // 23, "fixed" without a number would have to give 23 to all, leaving room for the widest
    // syllable.
    EXPECT_EQ(widthsOf({"--widths", "fixed"}), std::set<int>{*measured.rbegin()});

    const auto digitWidths = [&](bool equal) {
        std::vector<std::string> args{"make", "--face", "NanumGothic", "--ascii", "-o", "digits.FNT"};
        if (equal) args.push_back("--digits-equal");
        EXPECT_EQ(Kvfont(args, directory.path()).status, 0);
        const auto image = ReadFont(directory / "digits.FNT");
        std::set<int> widths;
        for (CodePoint digit = '0'; digit <= '9'; ++digit) widths.insert(image->Width(digit));
        return widths;
    };
    const std::set<int> digits = digitWidths(false);
    ASSERT_GT(digits.size(), 1u) << "the face's digits differ in width";
    // The digits follow the same rule: all ten take the width of the widest one.
    EXPECT_EQ(digitWidths(true), std::set<int>{*digits.rbegin()});
}

TEST(KvfontMakeFallbackFace, DrawsTheFaceLacksFromTheFacesChosenInTheirOrder) {
    TempDirectory directory;
    // NanumSquare draws the syllables outside the common 2,350 empty.
    for (const std::vector<std::string>& order : {std::vector<std::string>{"NanumMyeongjo", "Noto Sans CJK KR"},
                                                  std::vector<std::string>{"Noto Sans CJK KR", "NanumMyeongjo"}}) {
        std::vector<std::string> args{"make",     "--face", "NanumSquare", "--range",  "U+AC00-U+AC0F", "--missing",
                                      "fallback", "-o",     "out.FNT",     "--report", "out.json"};
        // The option is repeated once for each face, and the order of the repeats is the order of
        // preference under test.
        for (const std::string& face : order) args.insert(args.end(), {"--fallback-face", face});
        const Outcome outcome = Kvfont(args, directory.path());
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        const auto report = nlohmann::json::parse(ReadText(directory / "out.json"));
        // One entry means that one face drew everything missing. The first choice has all these
        // syllables, so the second must not appear in the report.
        ASSERT_EQ(report["missing"]["drawnByFallback"].size(), 1u) << report["missing"];
        EXPECT_EQ(report["missing"]["drawnByFallback"][0]["drawnBy"], order.front());
        // What the fallback drew must be exactly what NanumSquare left empty, neither fewer
        // characters nor one that the face draws itself.
        EXPECT_EQ(report["missing"]["drawnByFallback"][0]["codePoints"], report["missing"]["drawnEmpty"]);
        // Of the 16 syllables asked for, 9 are empty in NanumSquare, and the total and the line
        // for the first face must both say 9.
        EXPECT_NE(outcome.out.find("missing characters drawn by a fallback face: 9\n  9 drawn by " + order.front()),
                  std::string::npos)
            << outcome.out;
    }
}

TEST(KvfontMakeWidthsAndFaces, RefusesBadValuesInOneLine) {
    TempDirectory directory;
    // The widths 0 and 25 lie just outside the accepted 1 to 24, and "fixed:" has no number at
    // all. The rows with two options check pairs that contradict each other, each with a face that
    // is otherwise usable.
    const struct {
        std::vector<std::string> args;
        std::string part;
    } cases[] = {
        {{"--widths", "fixed:0"}, "--widths fixed:N takes a whole number from 1 to 24"},
        {{"--widths", "fixed:25"}, "--widths fixed:N takes a whole number from 1 to 24"},
        {{"--widths", "fixed:"}, "--widths fixed:N takes"},
        {{"--widths", "narrow"}, "--widths takes keep, fixed or fixed:N"},
        {{"--missing", "base", "--fallback-face", "NanumMyeongjo"}, "--missing fallback, not of --missing base"},
        {{"--as-dialog", "--fallback-face", "NanumMyeongjo"}, "--missing fallback, not of --missing as-drawn"},
        {{"--legible", "--plain"}, "--legible and --plain ask for opposite renderings"},
        {{"--missing", "fallback", "--fallback-face", "NanumMyongjo"}, "did you mean NanumMyeongjo?"},
        {{"--chars-from", ""}, "--chars-from needs a file or folder name"},
        {{"--chars-from", "nowhere"}, "none of the --chars-from paths could be read"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"make", "--face", "NanumGothic", "-o", "out.FNT"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome outcome = Kvfont(args, directory.path());
        EXPECT_EQ(outcome.status, 2) << Describe(args);
        if (c.part.starts_with("none of")) {
            // The path itself is told first, then why nothing was made.
            EXPECT_NE(outcome.err.find(c.part), std::string::npos) << outcome.err;
        } else {
            ExpectOneErrorLine(outcome, c.part);
        }
        // Every command names out.FNT, so its absence shows that the bad value was refused before
        // any output was written.
        EXPECT_FALSE(fs::exists(directory / "out.FNT")) << Describe(args);
    }
}

}  // namespace
}  // namespace typoran::cli
