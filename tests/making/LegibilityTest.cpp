// The legible rendering and the legibility counts of make's report on the
// faces drawn: fonts made here whose gaps monochrome rendering closes, and
// NanumGothic on one worker and on four.

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "faces/FontFileFace.h"
#include "fontimage/FontImage.h"
#include "generation/CharStringTable.h"
#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"
#include "glyphs/Legibility.h"
#include "glyphs/StructureMatch.h"
#include "making/LegibilityCheck.h"
#include "making/LegibilityCounts.h"
#include "making/MakeFont.h"
#include "platform/kernel/CodePage.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TinyTrueType.h"

namespace typoran {
namespace {

using testing_support::TinyGlyph;
using testing_support::TinyRectangle;
using testing_support::TinyTrueType;

// A font made here: 'A' two bars 0.6 pixels apart, 'B' a ring whose
// counter is 0.6 pixels wide, at a 24-pixel cell a hundred units a pixel;
// the gaps lie between pixel centres, so monochrome rendering closes them.
// In a second font, 'C' a frame whose top and bottom bars the cell's
// edges cut, 0.12 pixels of each left inside: too little for any cut of
// the coverage to keep, enough for the outline at 8 times to close it.
class LegibleRendering : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory_ = std::make_unique<testing_support::TempDirectory>();
        const auto font = TinyTrueType::Make(
            "TyporanGaps", 2400, 1900, 500,
            {TinyGlyph{'A', {TinyRectangle(560, 200, 860, 1600), TinyRectangle(920, 200, 1220, 1600)}, 1400},
             TinyGlyph{'B', {TinyRectangle(400, 200, 1600, 1600), TinyRectangle(960, 500, 1020, 1300, true)}, 1800}});
        testing_support::WriteWholeFile(*directory_ / "gaps.ttf", std::vector<unsigned char>(font.begin(), font.end()));
        auto family = AddFontFileFace((*directory_ / "gaps.ttf").string(), 0);
        ASSERT_TRUE(family) << family.failure().message;
        family_ = *family;
        const auto edges = TinyTrueType::Make(
            "TyporanEdges", 2400, 1900, 500,
            {TinyGlyph{'C', {TinyRectangle(600, -588, 1800, 1988), TinyRectangle(800, -488, 1600, 1888, true)}, 2000}});
        testing_support::WriteWholeFile(*directory_ / "edges.ttf",
                                        std::vector<unsigned char>(edges.begin(), edges.end()));
        auto edgesFamily = AddFontFileFace((*directory_ / "edges.ttf").string(), 0);
        ASSERT_TRUE(edgesFamily) << edgesFamily.failure().message;
        edgesFamily_ = *edgesFamily;
    }
    static void TearDownTestSuite() { directory_.reset(); }

    static GlyphStyle Conversion(bool legible, const std::string& family = family_) {
        GlyphStyle style;
        style.faceName = *platform::Utf8ToCp949(family);
        style.weight = kNormalWeight;
        style.rendering.legible = legible;
        if (legible) style.rendering.kept = {0, 0, kGlyphSize, kGlyphSize};
        return style;
    }

    // The glyph of `cp` made as `conversion` says, judged against its outline.
    static GlyphLegibility Judged(const GlyphStyle& style, CodePoint cp) {
        const CharacterToDraw character = CharacterOf(cp);
        const DrawnCharacters drawn = ConvertCharacters(style, std::span(&character, 1), ConversionRun{});
        const auto reference = OutlineReferenceOf(style, cp);
        EXPECT_TRUE(reference);
        return reference ? MeasureLegibility(drawn.glyphs.front().cell, *reference) : GlyphLegibility{};
    }

    static inline std::unique_ptr<testing_support::TempDirectory> directory_;
    static inline std::string family_;
    static inline std::string edgesFamily_;
};

TEST_F(LegibleRendering, KeepsApartTheBarsThatTheDefaultMerges) {
    const GlyphLegibility byDefault = Judged(Conversion(false), 'A');
    EXPECT_EQ(byDefault.reference.pieces, 2);
    EXPECT_TRUE(byDefault.StrokesMerged());
    const GlyphLegibility legible = Judged(Conversion(true), 'A');
    EXPECT_TRUE(legible.TopologyKept()) << legible.cell.pieces;
    EXPECT_GT(legible.inkRatio, 0.8);
}

TEST_F(LegibleRendering, OpensTheThinCounterThatTheDefaultCloses) {
    const GlyphLegibility byDefault = Judged(Conversion(false), 'B');
    EXPECT_EQ(byDefault.reference.holes, 1);
    EXPECT_TRUE(byDefault.CountersClosed());
    const GlyphLegibility legible = Judged(Conversion(true), 'B');
    EXPECT_TRUE(legible.TopologyKept()) << legible.cell.holes;
    EXPECT_GT(legible.inkRatio, 0.8);
}

TEST_F(LegibleRendering, DrawsOnTheCellsEdgeTheStrokesTheEdgesCutThrough) {
    const GlyphLegibility byDefault = Judged(Conversion(false, edgesFamily_), 'C');
    EXPECT_EQ(byDefault.reference, (PictureTopology{1, 1}));
    EXPECT_EQ(byDefault.cell, (PictureTopology{2, 0}));
    const GlyphLegibility legible = Judged(Conversion(true, edgesFamily_), 'C');
    EXPECT_TRUE(legible.TopologyKept()) << legible.cell.pieces << " " << legible.cell.holes;
}

// Serif syllables whose hairlines the cell draws a pixel wide: each stroke
// comes out whole (the final ㄷ of 휃, the ring of ㅎ in 휗, the ㄺ of 뷁,
// the ㄹ and ㅍ of 읊), with no speck beside it and none lost.
TEST(LegibleConversion, KeepsEveryStrokeOfASerifFaceWhole) {
    GlyphStyle style;
    style.faceName = "NanumMyeongjo";
    style.weight = kNormalWeight;
    style.rendering.legible = true;
    style.rendering.kept = {0, 0, kGlyphSize, kGlyphSize};
    for (const CodePoint cp : {0xD703, 0xD717, 0xBDC1, 0xC74A}) {
        const CharacterToDraw character = CharacterOf(cp);
        const DrawnCharacters drawn = ConvertCharacters(style, std::span(&character, 1), ConversionRun{});
        const auto reference = OutlineReferenceOf(style, cp);
        ASSERT_TRUE(reference) << std::hex << cp;
        const OutlineParts parts = OutlinePartsOf(*reference);
        const GlyphCell& cell = drawn.glyphs.front().cell;
        const StructureMatch match = MatchStructure(cell, parts, BestShift(cell, parts, {}));
        EXPECT_FALSE(match.Split() || match.Lost() || match.HasSpecks())
            << std::hex << "U+" << cp << std::dec << ": split " << match.splitPieces + match.splitHoles << ", lost "
            << match.lostPieces + match.lostHoles << ", specks " << match.specks;
    }
}

TEST(LegibleConversion, MakesTheSameGlyphsOnOneWorkerAndOnFour) {
    GlyphStyle style;
    style.faceName = "NanumGothic";
    style.cellHeight = kMinCellHeight;
    // A small em, so that the whole list is quick to draw twice.
    style.rendering.pixelSize = 12;
    style.rendering.legible = true;
    style.rendering.kept = {0, 0, kGlyphSize, kGlyphSize};
    auto strings = std::make_unique<CharStringTable>();
    BuildCharStringTable(*strings);
    const std::vector<CharacterToDraw> characters = RepertoireCharacters(*strings);
    std::vector<DrawnCharacters> drawn;
    for (int workers : {1, 4}) {
        ConversionRun run;
        run.workers = workers;
        drawn.push_back(ConvertCharacters(style, characters, run));
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        ASSERT_TRUE(drawn[0].glyphs[i].cell == drawn[1].glyphs[i].cell) << i;
        ASSERT_EQ(drawn[0].glyphs[i].rightmostInkColumn, drawn[1].glyphs[i].rightmostInkColumn) << i;
    }
}

// At a cell height of 27 the bottom strokes of NanumGothic's ㄹ and ㅍ
// (읊) and ㄺ (뷁) lie below the cell's last row: the legible rendering moves
// the glyph up until every piece of the outline lies in the cell, and the
// plain one still draws them cut off.
TEST(LegibleConversion, BringsIntoTheCellTheStrokesBelowItsLastRow) {
    for (const CodePoint cp : {CodePoint(0xC74A), CodePoint(0xBDC1)}) {
        for (const bool legible : {true, false}) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << cp << (legible ? " legible" : " plain"));
            GlyphStyle style;
            style.faceName = "NanumGothic";
            style.cellHeight = kMaxCellHeight;
            style.rendering.legible = legible;
            const CharacterToDraw character = CharacterOf(cp);
            const GlyphCell cell =
                ConvertCharacters(style, std::span(&character, 1), ConversionRun{}).glyphs.front().cell;
            const auto reference = OutlineReferenceOf(style, cp);
            ASSERT_TRUE(reference);
            const OutlineParts outline = OutlinePartsOf(*reference);
            const CellShift shift = BestShift(cell, outline, {}, kFaceShiftReach);
            int beyond = 0;  // outline ink laid beyond the cell's rows, in 64ths of a pixel
            for (const OutlineParts::Cover& cover : outline.covers)
                if (cover.part < outline.pieces && (cover.y + shift.y < 0 || cover.y + shift.y >= kGlyphSize))
                    beyond += cover.subpixels;
            const StructureMatch match = MatchStructure(cell, outline, shift);
            if (legible) {
                EXPECT_EQ(beyond, 0);
                EXPECT_FALSE(match.Lost()) << match.lostPieces << " pieces, " << match.lostHoles << " holes";
            } else {
                EXPECT_GT(beyond, 0);
            }
        }
    }
}

TEST_F(LegibleRendering, MakesReportCountTheGlyphsThatMergedOrClosedAndSuggestLegible) {
    const struct {
        const char* name;
        bool legible;
        std::vector<GlyphOverride> overrides;  // not judged: not drawn from the face
        int judged, merged, lost;              // 'B's counter filled in is lost
        bool suggested;
    } cases[] = {
        {"the default", false, {}, 2, 1, 1, true},
        {"--legible", true, {}, 2, 0, 0, false},
        {"'A' overridden", false, {GlyphOverride{'A', GlyphCell{}, std::nullopt}}, 1, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRequest request;
        request.face = family_;
        request.faceName = *platform::Utf8ToCp949(family_);
        request.weight = kNormalWeight;
        request.codePoints = CodePointSelection{false, false, {{'A', 'B'}}};
        request.rendering = Conversion(c.legible).rendering;
        request.overrides = c.overrides;
        request.countLegibility = true;
        request.workers = 2;
        auto made = MakeFont(request);
        ASSERT_TRUE(made) << made.failure().message;
        const LegibilityCounts& counts = made->report.legibility;
        ASSERT_TRUE(counts.counted);
        const SampledGroup& letters = counts.Group(LegibilityGroup::LettersAndDigits);
        EXPECT_EQ(letters.converted, 2);
        EXPECT_EQ(letters.sampled, 2);
        EXPECT_EQ(letters.judged, c.judged);
        EXPECT_EQ(letters.merged, c.merged);
        EXPECT_EQ(letters.lost, c.lost);
        EXPECT_EQ(letters.kept, c.judged - c.merged - c.lost);
        EXPECT_EQ(counts.Many(), c.suggested);
    }
}

// A picture drawn from rows of text, '#' for a pixel of ink, its top-left
// corner at (left, top) of the cell: as a cell, and as an outline whose
// every '#' is a fully covered cell pixel.
GlyphCell CellOf(const std::vector<std::string>& rows, int left, int top) {
    GlyphCell cell;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') cell.SetPixel(left + int(x), top + int(y), true);
    return cell;
}
OutlineParts OutlineOf(const std::vector<std::string>& rows, int left, int top) {
    const GlyphCell cell = CellOf(rows, left, top);
    ReferenceCell reference;
    reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
    for (int y = 0; y < kReferenceSide; ++y)
        for (int x = 0; x < kReferenceSide; ++x)
            if (cell.Pixel(x / kReferenceScale, y / kReferenceScale))
                reference.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = 255;
    return OutlinePartsOf(reference);
}

TEST(CountLegibility, LaysEachOutlineNearTheShiftMostOfTheCellsFitAt) {
    // Four letters drawn 3 pixels right of and below their outlines, beyond
    // the reach of a shift from none, and one drawn where its outline is.
    const std::vector<std::vector<std::string>> shapes = {
        {"#####", "#...#", "#####"},         {"#.#", "#.#", "#.#", "#.#"}, {"#####", ".....", "#####"},
        {"###", "#.#", "###", "#.#", "###"}, {"#", "#", "#", "#"},
    };
    auto image = std::make_unique<FontImage>();
    std::vector<SampledOutline> outlines;
    std::vector<CodePoint> converted;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const CodePoint cp = CodePoint('A' + i);
        const int moved = i == 4 ? 0 : 3;
        image->Cell(cp) = CellOf(shapes[i], 4 + moved, 4 + moved);
        outlines.push_back(SampledOutline{cp, true, OutlineOf(shapes[i], 4, 4)});
        converted.push_back(cp);
    }
    const LegibilityCounts counts = CountLegibility(*image, outlines, converted, {});
    const SampledGroup& letters = counts.Group(LegibilityGroup::LettersAndDigits);
    EXPECT_EQ(letters.judged, 5);
    // The four moved are found where they lie; the fifth lies beyond the
    // reach of the face's shift, so its stroke is lost.
    EXPECT_EQ(letters.kept, 4);
    EXPECT_EQ(letters.lost, 1);
}

TEST(LegibilitySample, TakesEvery11thSyllableAndOtherCharacterAndEveryLetterAndDigit) {
    std::vector<CodePoint> converted{'0', '9', 'A', 'z'};
    for (CodePoint cp = 0x3041; cp <= 0x304C; ++cp) converted.push_back(cp);  // twelve others
    for (const CodePoint cp : {0xAC00, 0xAC01, 0xAC0A, 0xAC0B, 0xAC16, 0xD7A3}) converted.push_back(cp);
    // The syllables by their distance from U+AC00, wherever the conversion
    // starts: U+D7A3 is 11171 = 11 x 1015 + 6 from it.
    EXPECT_EQ(LegibilitySample(converted),
              (std::vector<CodePoint>{'0', '9', 'A', 'z', 0x3041, 0x304C, 0xAC00, 0xAC0B, 0xAC16}));
}

}  // namespace
}  // namespace typoran
