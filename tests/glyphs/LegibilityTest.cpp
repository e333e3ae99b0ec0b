// The legibility measure on small drawn pictures: the pieces and holes of
// a cell and of an outline reference, the ink ratio, and the agreement with
// a bitmap font.

#include "glyphs/Legibility.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glyphs/BitmapFontAgreement.h"
#include "glyphs/OutlineReference.h"

namespace typoran {
namespace {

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
        const PictureTopology topology = CellTopology(CellOf(c.rows, c.left, c.top));
        EXPECT_EQ(topology.pieces, c.pieces) << c.name;
        EXPECT_EQ(topology.holes, c.holes) << c.name;
    }
}

TEST(CountTopology, CountsEveryNonZeroByteAsInkWhereverARowsWordsEnd) {
    // A ring across column 64 of a picture 70 wide, its bytes non-zero
    // values of every kind, and a dot in the last column; then the same
    // with the ring's pixel in column 64 of the top row left out, which
    // opens its hole to the border.
    constexpr int kWidth = 70, kHeight = 5;
    for (const bool gap : {false, true}) {
        std::vector<std::uint8_t> ink(std::size_t(kWidth) * kHeight, 0);
        const std::uint8_t values[] = {1, 0x7F, 0x80, 0xFF, 2};
        const auto set = [&](int x, int y) { ink[std::size_t(y) * kWidth + std::size_t(x)] = values[(x + y) % 5]; };
        for (int x = 58; x <= 68; ++x) set(x, 0), set(x, 2);
        set(58, 1), set(68, 1);
        set(69, 4);
        if (gap) ink[64] = 0;
        const PictureTopology topology = CountTopology(ink, kWidth, kHeight);
        EXPECT_EQ(topology.pieces, 2) << (gap ? "with the gap" : "whole");
        EXPECT_EQ(topology.holes, gap ? 0 : 1) << (gap ? "with the gap" : "whole");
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

TEST(ReferenceTopology, LeavesOutPiecesAndHolesSmallerThanACellPixel) {
    // A block with a hole of 64 pixels and one of 63, a speck of 63 pixels
    // and one of 64, and a block of coverage just under half.
    ReferenceCell reference =
        ReferenceOf({{40, 40, 120, 120}, {140, 20, 149, 27}, {140, 40, 148, 48}, {150, 150, 180, 180, 127}});
    for (const Box& hole : {Box{50, 50, 58, 58}, Box{80, 80, 89, 87}})
        for (int y = hole.y0; y < hole.y1; ++y)
            for (int x = hole.x0; x < hole.x1; ++x)
                reference.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = 0;
    const PictureTopology topology = ReferenceTopology(reference);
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
    CellOutline outline;
    outline.glyph.width = 80;
    outline.glyph.rows = 64;
    outline.glyph.values.assign(80 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 80; ++x) {
            const bool ring = x < 64 && !(x >= 16 && x < 48 && y >= 16 && y < 48);
            const bool speck = x >= 72 && x < 77 && y < 5;
            outline.glyph.values[std::size_t(y) * 80 + std::size_t(x)] = ring ? 255 : speck ? 200 : 0;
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
    EXPECT_EQ(MeasureOutlineInCell(outline).topology, (PictureTopology{1, 1}));
    outline.glyph.left = -20;  // the counter cut open at the left edge
    EXPECT_EQ(MeasureOutlineInCell(outline).topology, (PictureTopology{1, 0}));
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

}  // namespace
}  // namespace typoran
