#include "making/Legibility.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "faces/FontFileFace.h"
#include "fontimage/FontImage.h"
#include "generation/CharStringTable.h"
#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"
#include "making/LegibilityCheck.h"
#include "making/LegibilityCounts.h"
#include "making/MakeFont.h"
#include "platform/kernel/CodePage.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/TinyTrueType.h"

namespace typoran {
namespace {

using testing_support::TinyGlyph;
using testing_support::TinyRectangle;
using testing_support::TinyTrueType;

// A cell drawn from rows of text, '#' for ink, its top-left corner at
// (left, top) of the cell.
GlyphCell CellOf(const std::vector<std::string>& rows, int left = 2, int top = 2) {
    GlyphCell cell;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') cell.SetPixel(left + int(x), top + int(y), true);
    return cell;
}

struct TopologyCase {
    const char* name;
    std::vector<std::string> rows;
    int left, top;  // where the picture lies in the cell
    int pieces, holes;
};

TEST(CellTopology, CountsPiecesJoinedAtCornersAndHolesThatDoNotReachTheBorder) {
    const TopologyCase cases[] = {
        {"a bar", {"#####"}, 2, 2, 1, 0},
        {"two bars a pixel apart", {"##.##", "##.##"}, 2, 2, 2, 0},
        {"pixels touching at a corner are one piece", {"#..", ".#.", "..#"}, 2, 2, 1, 0},
        {"a ring", {"###", "#.#", "###"}, 2, 2, 1, 1},
        // Background joins at sides only: a gap at a corner keeps the hole.
        {"a ring broken at its corners", {".##", "#.#", "##."}, 2, 2, 1, 1},
        {"a ring with a gap at a side", {"##.#", "#..#", "####"}, 2, 2, 1, 0},
        {"two rings", {"###.###", "#.#.#.#", "###.###"}, 2, 2, 2, 2},
        {"a figure eight", {"###", "#.#", "###", "#.#", "###"}, 2, 2, 1, 2},
        // Background that ink closes off against the cell's edge is no hole.
        {"a cup against the top edge", {"#.#", "#.#", "###"}, 5, 0, 1, 0},
        {"a cup against the left edge", {"###", "..#", "###"}, 0, 5, 1, 0},
        {"nothing", {}, 0, 0, 0, 0},
    };
    for (const TopologyCase& c : cases) {
        const platform::PictureTopology topology = CellTopology(CellOf(c.rows, c.left, c.top));
        EXPECT_EQ(topology.pieces, c.pieces) << c.name;
        EXPECT_EQ(topology.holes, c.holes) << c.name;
    }
}

// A reference with ink (full coverage) on the 8-times pixels of the
// rectangles given, [x0, x1) x [y0, y1).
struct Box {
    int x0, y0, x1, y1;
    std::uint8_t coverage = 255;
};
ReferenceCell ReferenceOf(const std::vector<Box>& boxes) {
    ReferenceCell reference;
    reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
    for (const Box& box : boxes)
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                reference.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = box.coverage;
    return reference;
}

TEST(ReferenceTopology, LeavesOutPiecesAndHolesSmallerThanHalfACellPixel) {
    // A block with a hole of 36 pixels and one of 25, a speck of 25 pixels
    // and one of 36, and a block of coverage just under half.
    ReferenceCell reference =
        ReferenceOf({{40, 40, 120, 120}, {140, 20, 145, 25}, {140, 40, 146, 46}, {150, 150, 180, 180, 127}});
    for (const Box& hole : {Box{50, 50, 56, 56}, Box{80, 80, 85, 85}})
        for (int y = hole.y0; y < hole.y1; ++y)
            for (int x = hole.x0; x < hole.x1; ++x)
                reference.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = 0;
    const platform::PictureTopology topology = ReferenceTopology(reference);
    EXPECT_EQ(topology.pieces, 2);
    EXPECT_EQ(topology.holes, 1);
}

TEST(MeasureLegibility, TellsMergedStrokesClosedCountersAndTheInkRatio) {
    // Two strokes of two cell pixels by eight, one cell pixel apart, and a
    // ring of a cell pixel's counter.
    const ReferenceCell strokes = ReferenceOf({{16, 16, 32, 80}, {40, 16, 56, 80}});
    const GlyphCell apart = CellOf({"##.##", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##", "##.##"});
    const GlyphCell merged = CellOf({"#####", "#####", "#####", "#####", "#####", "#####", "#####", "#####"});
    const GlyphLegibility kept = MeasureLegibility(apart, strokes);
    EXPECT_TRUE(kept.TopologyKept());
    EXPECT_DOUBLE_EQ(kept.inkRatio, 1.0);
    const GlyphLegibility lost = MeasureLegibility(merged, strokes);
    EXPECT_TRUE(lost.StrokesMerged());
    EXPECT_FALSE(lost.CountersClosed());
    EXPECT_DOUBLE_EQ(lost.inkRatio, 40.0 / 32.0);

    ReferenceCell ring = ReferenceOf({{16, 16, 40, 40}});
    for (int y = 24; y < 32; ++y)
        for (int x = 24; x < 32; ++x) ring.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = 0;
    const GlyphLegibility filled = MeasureLegibility(CellOf({"###", "###", "###"}), ring);
    EXPECT_TRUE(filled.CountersClosed());
    EXPECT_FALSE(filled.StrokesMerged());
    EXPECT_TRUE(MeasureLegibility(CellOf({"###", "#.#", "###"}), ring).TopologyKept());
}

TEST(MeasureOutlineInCell, GivesTheReferencesTopologyAndAreaWhereverTheOutlineLies) {
    // A ring of 64 x 64 pixels with a counter of 32 x 32, and a speck of 25
    // pixels beside it, placed with its top-left corner at (x, y) in the
    // cell: inside, against an edge, cut by one so that the counter opens,
    // and outside.
    platform::CellOutline outline;
    outline.glyph.width = 80;
    outline.glyph.rows = 64;
    outline.glyph.coverage.assign(80 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool ring = x < 64 && !(x >= 16 && x < 48 && y >= 16 && y < 48);
            const bool speck = x >= 72 && x < 77 && y < 5;
            outline.glyph.coverage[std::size_t(y) * 80 + std::size_t(x)] = ring ? 255 : speck ? 200 : 0;
        }
    outline.ascent = 150;
    const struct { int x, y; } places[] = {{60, 60}, {0, 0}, {-20, 50}, {150, 170}, {-100, 40}, {50, 200}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        outline.glyph.left = place.x;
        outline.glyph.top = outline.ascent - place.y;
        const ReferenceCell reference = PlaceOutlineInCell(outline);
        const OutlineMeasure measure = MeasureOutlineInCell(outline);
        EXPECT_EQ(measure.topology, ReferenceTopology(reference));
        EXPECT_DOUBLE_EQ(measure.area, ReferenceArea(reference));
    }
    outline.glyph.left = 60, outline.glyph.top = outline.ascent - 60;
    EXPECT_EQ(MeasureOutlineInCell(outline).topology, (platform::PictureTopology{1, 1}));
    outline.glyph.left = -20;  // the counter cut open at the left edge
    EXPECT_EQ(MeasureOutlineInCell(outline).topology, (platform::PictureTopology{1, 0}));
}

TEST(CompareWithBitmapFont, FindsTheOneShiftThatFitsEveryCellBest) {
    const std::vector<GlyphCell> made{CellOf({"###", "#.#"}), CellOf({"#", "#", "#"}, 10, 10)};
    std::vector<GlyphCell> drawn;
    for (const GlyphCell& cell : made) drawn.push_back(ShiftedCell(cell, 1, -2));
    drawn[1].SetPixel(20, 20, true);  // one pixel the bitmap font has beside
    const BitmapAgreement agreement = CompareWithBitmapFont(made, drawn);
    EXPECT_EQ(agreement.shiftX, 1);
    EXPECT_EQ(agreement.shiftY, -2);
    EXPECT_EQ(agreement.wrongPixels, 1);
    EXPECT_EQ(agreement.referenceInk, 5 + 3 + 1);
}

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
    EXPECT_EQ(byDefault.reference, (platform::PictureTopology{1, 1}));
    EXPECT_EQ(byDefault.cell, (platform::PictureTopology{2, 0}));
    const GlyphLegibility legible = Judged(Conversion(true, edgesFamily_), 'C');
    EXPECT_TRUE(legible.TopologyKept()) << legible.cell.pieces << " " << legible.cell.holes;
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

TEST_F(LegibleRendering, MakesReportCountTheGlyphsThatMergedOrClosedAndSuggestLegible) {
    const struct {
        const char* name;
        bool legible;
        std::vector<GlyphOverride> overrides;  // not judged: not drawn from the face
        int judged, merged, closed;
        bool suggested;
    } cases[] = {
        {"the default", false, {}, 2, 1, 1, true},
        {"--legible", true, {}, 2, 0, 0, false},
        {"'A' overridden", false, {GlyphOverride{'A', GlyphCell{}}}, 1, 0, 1, true},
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
        EXPECT_EQ(letters.closed, c.closed);
        EXPECT_EQ(counts.Many(), c.suggested);
    }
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
