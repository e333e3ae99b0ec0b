// The core's rules where they live: which glyph and width MakeFont gives
// each code point under every missing rule and widths rule, with an
// override, a starting image and a range, over small BDF fonts used as
// font files; and the report's account of which face drew what.

#include "making/MakeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codepoints/CodePointRange.h"
#include "faces/FontFileFace.h"
#include "fontimage/BaseFontImage.h"
#include "generation/GdiHandles.h"
#include "making/MakeReport.h"
#include "platform/gdi/FontResolution.h"
#include "platform/kernel/CodePage.h"
#include "tests/support/BdfFont.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using testing_support::BdfFont;
using testing_support::BdfGlyph;

// A glyph of the strike's 24 rows (ascent 21, descent 3: the cell's own),
// each `row`, its advance `advance`.
BdfGlyph Block(unsigned cp, const std::string& row, int advance = -1) {
    return {cp, std::vector<std::string>(kGlyphSize, row), advance};
}

GlyphCell CellOf(const std::string& row, int left = 0) {
    GlyphCell cell;
    for (int y = 0; y < kGlyphSize; ++y)
        for (std::size_t x = 0; x < row.size(); ++x)
            if (row[x] == '#') cell.SetPixel(left + int(x), y, true);
    return cell;
}

// The cell as rows of '#' and '.', which a failure shows.
std::string Picture(const GlyphCell& cell) {
    std::string text;
    for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) text += cell.Pixel(x, y) ? '#' : '.';
        text += '\n';
    }
    return text;
}

// The converted face: A drawn at an advance its ink does not give, B a
// blank it holds on purpose, two digits; it lacks C and D. E it has, but
// no request here converts it.
const char kA[] = "#...#", kZero[] = "##", kOne[] = "#", kE[] = "#";
BdfFont RulesFace() {
    BdfFont font;
    font.family = "Typoran Rules";
    font.ascent = 21;
    font.descent = 3;
    font.glyphs = {Block('0', kZero, 3), Block('1', kOne, 21), Block('A', kA, 8), Block('B', "....", 4),
                   Block('E', kE)};
    return font;
}

// The fallback face chosen: C, and a B with ink that the converted face's
// blank B must not give way to.
const char kFallbackC[] = "#.#.#";
BdfFont FallbackFace() {
    BdfFont font = RulesFace();
    font.family = "Typoran Rules Fallback";
    font.glyphs = {Block('B', "######"), Block('C', kFallbackC)};
    return font;
}

// A fallback face that maps C and D to empty glyphs, as a face of the
// common syllables maps the others; F it draws, G with its ink all beyond
// the cell.
BdfFont EmptyFace() {
    BdfFont font = RulesFace();
    font.family = "Typoran Empty";
    font.glyphs = {Block('C', "...."), Block('D', "...."), Block('F', "##.##"),
                   Block('G', std::string(26, '.') + "####")};
    return font;
}

class MakeFontRules : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = std::make_unique<testing_support::TempDirectory>();
        for (const BdfFont& font : {RulesFace(), FallbackFace(), EmptyFace()}) {
            const auto path = *directory_ / (font.family + ".bdf");
            const std::string text = BdfText(font);
            testing_support::WriteWholeFile(path, std::vector<unsigned char>(text.begin(), text.end()));
            const auto family = AddFontFileFace(path.string(), 0);
            ASSERT_TRUE(family) << family.failure().message;
            ASSERT_EQ(*family, font.family);
        }
        // The starting image: each converted code point with a glyph and
        // width of its own, unlike any face's.
        start_ = std::make_unique<FontImage>(BaseFontImage());
        for (const auto& [cp, width] : {std::pair<CodePoint, int>{'A', 15},
                                        {'B', 10},
                                        {'C', 11},
                                        {'D', 12},
                                        {'E', 13},
                                        {'F', 14},
                                        {'G', 16},
                                        {'0', 10},
                                        {'1', 11},
                                        {'5', 15},
                                        {0xE000, 17}}) {
            start_->Cell(cp) = CellOf("######", 10);
            start_->SetWidth(cp, std::uint8_t(width));
        }
    }
    static void TearDownTestSuite() { directory_.reset(); }

    // A request for the face `family` over `ranges`, on the starting image.
    static MakeRequest Request(const std::vector<CodePointRange>& ranges, const std::string& family = "Typoran Rules") {
        MakeRequest request;
        request.face = family;
        request.faceName = *platform::Utf8ToCp949(family);
        request.weight = kNormalWeight;
        request.codePoints.ranges = ranges;
        request.base = start_.get();
        return request;
    }

    static inline std::unique_ptr<testing_support::TempDirectory> directory_;
    static inline std::unique_ptr<FontImage> start_;
};

// Where a code point's glyph should come from.
enum class From {
    Face,            // the converted face, as its rows lie
    FaceMovedRight,  // the same, a pixel to the right
    Blank,           // nothing
    Start,           // the starting image
    Fallback,        // the chosen fallback face
    Override,        // the override
    Elsewhere,       // a face that is none of these: the desktop's fallback
};

struct Expected {
    CodePoint cp;
    From from;
    int width;
};

struct RuleCase {
    const char* name;
    MissingRule missing = MissingRule::AsDrawn;
    WidthsRule widths = WidthsRule::Measured;
    int fixedWidth = 0;
    bool digitsEqual = false;
    bool chooseFallback = false;
    bool overrideA = false;
    int shiftX = 0;
    std::vector<Expected> expected;
};

// The override of A: one pixel, which a measured width puts at 12.
GlyphCell OverrideCell() {
    GlyphCell cell;
    cell.SetPixel(10, 5, true);
    return cell;
}

GlyphCell CellFrom(From from, CodePoint cp, const FontImage& start) {
    const auto faceRow = [cp] { return cp == 'A' ? kA : cp == '0' ? kZero : cp == '1' ? kOne : kE; };
    switch (from) {
        case From::Face:
            return CellOf(faceRow());
        case From::FaceMovedRight:
            return CellOf(faceRow(), 1);
        case From::Start:
            return start.Cell(cp);
        case From::Fallback:
            return CellOf(kFallbackC);
        case From::Override:
            return OverrideCell();
        case From::Blank:
        case From::Elsewhere:
            break;
    }
    return GlyphCell();
}

TEST_F(MakeFontRules, EachRuleGivesEachCodePointItsGlyphAndWidth) {
    // The start's widths: A 15, B 10, C 11, E 13; 0, 1 and 5 10, 11 and 15.
    const RuleCase cases[] = {
        {.name = "as drawn: a bitmap face's advances and its blank; the desktop draws what it lacks",
         .expected = {{'A', From::Face, 8},
                      {'B', From::Blank, 4},
                      {'C', From::Elsewhere, -1},
                      {'0', From::Face, 3},
                      {'1', From::Face, 21},
                      {'E', From::Start, 13},
                      {'5', From::Start, 15}}},
        {.name = "--missing base: what the face lacks keeps the start's; a blank it holds is no missing one",
         .missing = MissingRule::Base,
         .expected = {{'A', From::Face, 8}, {'B', From::Blank, 4}, {'C', From::Start, 11}}},
        {.name = "--missing fallback: the chosen face draws what the face lacks, measured from its ink",
         .missing = MissingRule::Fallback,
         .chooseFallback = true,
         .expected = {{'A', From::Face, 8}, {'B', From::Blank, 4}, {'C', From::Fallback, 6}}},
        {.name = "--widths keep",
         .widths = WidthsRule::Keep,
         .expected =
             {{'A', From::Face, 15}, {'B', From::Blank, 10}, {'C', From::Elsewhere, 11}, {'0', From::Face, 10}}},
        {.name = "--widths fixed:9 gives every converted glyph 9, but those kept from the start",
         .missing = MissingRule::Base,
         .widths = WidthsRule::Fixed,
         .fixedWidth = 9,
         .expected = {{'A', From::Face, 9}, {'B', From::Blank, 9}, {'1', From::Face, 9}, {'C', From::Start, 11}}},
        {.name = "--widths fixed: the widest width the ink gives (A's 6)",
         .missing = MissingRule::Base,
         .widths = WidthsRule::Fixed,
         .expected = {{'A', From::Face, 6}, {'B', From::Blank, 6}, {'1', From::Face, 6}, {'C', From::Start, 11}}},
        {.name = "--digits-equal: the ten digits take the widest of theirs, 1's 21",
         .digitsEqual = true,
         .expected = {{'0', From::Face, 21}, {'1', From::Face, 21}, {'5', From::Start, 21}, {'A', From::Face, 8}}},
        {.name = "an override goes on top, its width measured",
         .overrideA = true,
         .expected = {{'A', From::Override, 12}, {'B', From::Blank, 4}}},
        {.name = "a shift moves a bitmap glyph and its advance",
         .shiftX = 1,
         .expected = {{'A', From::FaceMovedRight, 9}, {'1', From::FaceMovedRight, 22}, {'B', From::Blank, 5}}},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRequest request = Request({{'0', '1'}, {'A', 'C'}});
        request.missing = c.missing;
        request.widths = c.widths;
        request.fixedWidth = c.fixedWidth;
        request.digitsEqual = c.digitsEqual;
        if (c.chooseFallback) request.fallbackFaces = {"Typoran Rules Fallback"};
        if (c.overrideA) request.overrides = {{'A', OverrideCell(), std::nullopt}};
        request.shift.x = c.shiftX;
        const auto made = MakeFont(request);
        ASSERT_TRUE(made) << made.failure().message;
        const FontImage& image = *made->image;
        for (const Expected& e : c.expected) {
            SCOPED_TRACE(CodePointName(e.cp));
            if (e.from == From::Elsewhere) {
                EXPECT_FALSE(image.Cell(e.cp).IsEmpty());
                EXPECT_NE(image.Cell(e.cp), start_->Cell(e.cp));
            } else {
                EXPECT_EQ(Picture(image.Cell(e.cp)), Picture(CellFrom(e.from, e.cp, *start_)));
            }
            if (e.width >= 0) {
                EXPECT_EQ(image.Width(e.cp), e.width);
            }
        }
    }
}

using Lists = std::map<std::string, std::vector<CodePoint>>;
using KeptLists = std::map<KeptBecause, std::vector<CodePoint>>;

struct AccountCase {
    const char* name;
    MissingRule missing;
    std::vector<std::string> fallbackFaces;
    Lists lacking;  // by the face that drew each into the file
    Lists drawnByFallback;
    KeptLists kept;
};

TEST_F(MakeFontRules, TheReportSaysWhichFaceDrewWhatAndWhyTheRestKeptTheStart) {
    // The converted face lacks all five. U+E000 (a private use) no
    // installed face has; the Latin letters the desktop draws from a face
    // of its choice.
    const OwnedFont font = StyleFont(StyleOf(Request({})));
    const std::string desktop = platform::FamilyDrawing(font.get(), 'D');
    ASSERT_NE(desktop, "");
    ASSERT_EQ(desktop.find("Typoran"), std::string::npos) << desktop;
    ASSERT_EQ(platform::FamilyDrawing(font.get(), 0xE000), "");
    const AccountCase cases[] = {
        {"as drawn", MissingRule::AsDrawn, {}, {{desktop, {'C', 'D', 'F', 'G'}}, {"", {0xE000}}}, {}, {}},
        {"--missing base",
         MissingRule::Base,
         {},
         {{"", {'C', 'D', 'F', 'G', 0xE000}}},
         {},
         {{KeptBecause::MissingBase, {'C', 'D', 'F', 'G', 0xE000}}}},
        {"--missing fallback: the desktop's fallback",
         MissingRule::Fallback,
         {},
         {{desktop, {'C', 'D', 'F', 'G'}}, {"", {0xE000}}},
         {{desktop, {'C', 'D', 'F', 'G'}}},
         {{KeptBecause::NoOtherFace, {0xE000}}}},
        // The empty face's C and D are passed over: the next chosen face
        // draws C, the desktop's fallback D; its G comes out without ink.
        {"--missing fallback: the faces chosen first",
         MissingRule::Fallback,
         {"Typoran Empty", "Typoran Rules Fallback"},
         {{desktop, {'D'}}, {"Typoran Empty", {'F'}}, {"Typoran Rules Fallback", {'C'}}, {"", {'G', 0xE000}}},
         {{desktop, {'D'}}, {"Typoran Empty", {'F'}}, {"Typoran Rules Fallback", {'C'}}},
         {{KeptBecause::NoOtherFace, {0xE000}}, {KeptBecause::FallbackWithoutInk, {'G'}}}},
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRequest request = Request({{'C', 'D'}, {'F', 'G'}, {0xE000, 0xE000}});
        request.missing = c.missing;
        request.fallbackFaces = c.fallbackFaces;
        const auto made = MakeFont(request);
        ASSERT_TRUE(made) << made.failure().message;
        const MakeReport& report = made->report;
        EXPECT_EQ(report.lacking, c.lacking);
        EXPECT_EQ(report.drawnByFallback, c.drawnByFallback);
        EXPECT_EQ(report.keptBecause, c.kept);
        std::vector<CodePoint> kept;
        for (const auto& [why, codePoints] : c.kept) kept.insert(kept.end(), codePoints.begin(), codePoints.end());
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(report.keptFromBase, kept);
        for (const CodePoint cp : kept) EXPECT_EQ(made->image->Cell(cp), start_->Cell(cp)) << cp;
        for (const auto& [family, codePoints] : c.drawnByFallback)
            for (const CodePoint cp : codePoints) EXPECT_FALSE(made->image->Cell(cp).IsEmpty()) << cp;
    }
}

}  // namespace
}  // namespace typoran
