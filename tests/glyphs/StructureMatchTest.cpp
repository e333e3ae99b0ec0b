// The piece-by-piece measure on small drawn cells and outlines: splits,
// merges, specks, strokes lost below the cell, holes, and the shift the
// outline is laid on at; and a split beside a merge, which counting pieces
// calls kept.

#include "glyphs/StructureMatch.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "glyphs/Legibility.h"

namespace typoran {
namespace {

// A cell drawn from rows of text, '#' for ink, from its top-left corner.
GlyphCell CellOf(const std::vector<std::string>& rows) {
    GlyphCell cell;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') cell.SetPixel(int(x), int(y), true);
    return cell;
}

// An outline drawn the same way, each '#' a cell pixel of full coverage
// (8 x 8 at the reference's scale); the picture reaches 4 cell pixels
// beyond the cell on every side, so rows past the 24th lie below it.
ReferenceCell OutlineOf(const std::vector<std::string>& rows) {
    constexpr int kBeyond = 4 * kReferenceScale;
    ReferenceCell reference;
    reference.left = reference.top = -kBeyond;
    reference.width = reference.height = kReferenceSide + 2 * kBeyond;
    reference.coverage.assign(std::size_t(reference.width) * std::size_t(reference.height), 0);
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#')
                for (int sy = 0; sy < kReferenceScale; ++sy)
                    for (int sx = 0; sx < kReferenceScale; ++sx)
                        reference.coverage[std::size_t(int(y) * kReferenceScale + sy + kBeyond) *
                                               std::size_t(reference.width) +
                                           std::size_t(int(x) * kReferenceScale + sx + kBeyond)] = 255;
    return reference;
}

StructureMatch Match(const std::vector<std::string>& cell, const std::vector<std::string>& outline) {
    return MatchStructure(CellOf(cell), OutlinePartsOf(OutlineOf(outline)), CellShift{});
}

struct MatchCase {
    const char* name;
    std::vector<std::string> cell, outline;
    int splitPieces, specks, mergedPieces, lostPieces, splitHoles, mergedHoles, lostHoles;
};

TEST(MatchStructure, TellsEachFaultOfPiecesAndHoles) {
    // clang-format off
    const MatchCase cases[] = {
        {"two strokes kept", {"#.#", "#.#", "#.#"}, {"#.#", "#.#", "#.#"}, 0, 0, 0, 0, 0, 0, 0},
        {"a stroke broken into dashes", {"#", ".", "#", ".", "#"}, {"#", "#", "#", "#", "#"}, 1, 0, 0, 0, 0, 0, 0},
        {"two strokes run together", {"###", "###", "###"}, {"#.#", "#.#", "#.#"}, 0, 0, 1, 0, 0, 0, 0},
        {"a speck beside a stroke", {"#...", "#..#", "#..."}, {"#", "#", "#"}, 1, 1, 0, 0, 0, 0, 0},
        {"a stray of three pixels is a split, no speck", {"#....", "#.###", "#...."}, {"#", "#", "#"},
         1, 0, 0, 0, 0, 0, 0},
        {"a stroke left out", {"#..", "#..", "#.."}, {"#.#", "#.#", "#.#"}, 0, 0, 0, 1, 0, 0, 0},
        {"a ring kept", {"###", "#.#", "###"}, {"###", "#.#", "###"}, 0, 0, 0, 0, 0, 0, 0},
        {"a counter filled in", {"###", "###", "###"}, {"###", "#.#", "###"}, 0, 0, 0, 0, 0, 0, 1},
        {"a counter split in two", {"#####", "#.#.#", "#####"}, {"#####", "#...#", "#####"},
         0, 0, 0, 0, 1, 0, 0},
        {"two counters run into one", {"#####", "#...#", "#####"}, {"#####", "#.#.#", "#####"},
         0, 0, 0, 0, 0, 1, 0},
    };
    // clang-format on
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const StructureMatch match = Match(c.cell, c.outline);
        EXPECT_EQ(match.splitPieces, c.splitPieces);
        EXPECT_EQ(match.specks, c.specks);
        EXPECT_EQ(match.mergedPieces, c.mergedPieces);
        EXPECT_EQ(match.lostPieces, c.lostPieces);
        EXPECT_EQ(match.splitHoles, c.splitHoles);
        EXPECT_EQ(match.mergedHoles, c.mergedHoles);
        EXPECT_EQ(match.lostHoles, c.lostHoles);
        const bool faultless =
            c.splitPieces + c.mergedPieces + c.lostPieces + c.splitHoles + c.mergedHoles + c.lostHoles == 0;
        EXPECT_EQ(match.Kept(), faultless);
    }
}

TEST(MatchStructure, FindsASplitBesideAMergeThatCountingCallsKept) {
    // Three strokes; the cell breaks the first in two and runs the others
    // together, so it has three pieces too.
    const std::vector<std::string> outline = {"#.#.#", "#.#.#", "#.#.#", "#.#.#", "#.#.#"};
    const std::vector<std::string> cell = {"#.###", "#.###", "..###", "#.###", "#.###"};
    ASSERT_EQ(CellTopology(CellOf(cell)), ReferenceTopology(OutlineOf(outline)));
    const StructureMatch match = Match(cell, outline);
    EXPECT_TRUE(match.Split());
    EXPECT_TRUE(match.Merged());
    EXPECT_FALSE(match.Kept());
}

TEST(MatchStructure, CountsAStrokeBelowTheCellAsLost) {
    // A bar on the cell's last row and one on the row below it.
    std::vector<std::string> outline(26);
    outline[23] = "..####";
    outline[25] = "..####";
    std::vector<std::string> cell(24);
    cell[23] = "..####";
    const StructureMatch match = Match(cell, outline);
    EXPECT_EQ(match.outlinePieces, 2);
    EXPECT_EQ(match.lostPieces, 1);
    EXPECT_EQ(match.splitPieces + match.mergedPieces, 0);
}

TEST(MatchStructure, MeetsAPieceFromAQuarterOfAPixelAndLeavesOutOutlinePartsBelowOnePixel) {
    // A stroke of 2 x 4 cell pixels whose left edge lies `offset`
    // sub-pixels into a cell's column 3 and a cell stroke in column 4 or 3
    // only: the outline meets column 3 where it covers at least 16 of its
    // 64 sub-pixels there.
    const auto strokeAt = [](int x0, int width) {
        ReferenceCell reference = OutlineOf({});
        for (int y = 8; y < 40; ++y)
            for (int x = x0; x < x0 + width; ++x)
                reference.coverage[std::size_t(y - reference.top) * std::size_t(reference.width) +
                                   std::size_t(x - reference.left)] = 255;
        return OutlinePartsOf(reference);
    };
    const GlyphCell column3 = CellOf({"", "...#", "...#", "...#", "...#"});
    // 2 sub-pixels wide over 4 rows: 16 of each pixel's 64.
    EXPECT_TRUE(MatchStructure(column3, strokeAt(30, 2), {}).Kept());
    // 8 x 7 = 56 sub-pixels: too small to count, so the cell's is a split.
    ReferenceCell small = OutlineOf({});
    for (int y = 8; y < 15; ++y)
        for (int x = 24; x < 32; ++x)
            small.coverage[std::size_t(y - small.top) * std::size_t(small.width) + std::size_t(x - small.left)] = 255;
    const StructureMatch speck = MatchStructure(CellOf({"", "...#"}), OutlinePartsOf(small), {});
    EXPECT_EQ(speck.outlinePieces, 0);
    EXPECT_EQ(speck.specks, 1);
    // One sub-pixel column: 8 of 64 on each row's pixel, too little to meet.
    ReferenceCell thin = OutlineOf({});
    for (int y = 8; y < 40; ++y)
        for (int x = 24; x < 32; ++x)
            thin.coverage[std::size_t(y - thin.top) * std::size_t(thin.width) + std::size_t(x - thin.left)] =
                x == 31 ? 255 : 0;
    for (int y = 8; y < 40; ++y)
        for (int x = 32; x < 48; ++x)
            thin.coverage[std::size_t(y - thin.top) * std::size_t(thin.width) + std::size_t(x - thin.left)] = 255;
    const GlyphCell twoStrokes = CellOf({"", "...#.#", "...#.#", "...#.#", "...#.#"});
    const StructureMatch apart = MatchStructure(twoStrokes, OutlinePartsOf(thin), {});
    EXPECT_EQ(apart.outlinePieces, 1);
    EXPECT_EQ(apart.splitPieces, 1) << "column 3 meets nothing";
}

TEST(OutlinePartsOf, TalliesEachCellPixelByPartInTheOrderItsRowsMeetThem) {
    // At 8 times, from the cell's corner, in a picture that starts 3 and 5
    // sub-pixels before it and is 79 wide: P, a bar down the left edge
    // with a foot along rows 6-7; R, a block beside the bar's top, whose
    // cell pixel (1, 0) its rows meet before P's foot; Q, ink at exactly
    // half coverage across the picture's 64th column, beside a column at
    // just under half that is no ink.
    ReferenceCell reference;
    reference.left = -3;
    reference.top = -5;
    reference.width = 79;
    reference.height = 20;
    reference.coverage.assign(std::size_t(reference.width) * std::size_t(reference.height), 0);
    const auto fill = [&](int x0, int y0, int x1, int y1, std::uint8_t coverage) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                reference.coverage[std::size_t(y - reference.top) * std::size_t(reference.width) +
                                   std::size_t(x - reference.left)] = coverage;
    };
    fill(-3, -5, 2, 8, 200);   // P's bar
    fill(-3, 6, 14, 8, 200);   // P's foot
    fill(8, -5, 16, 5, 255);   // R
    fill(60, 2, 74, 10, 128);  // Q
    fill(74, 2, 75, 10, 127);
    const OutlineParts parts = OutlinePartsOf(reference);
    EXPECT_EQ(parts.pieces, 3);
    EXPECT_EQ(parts.holes, 0);
    enum { P, R, Q };
    // x, y, part, sub-pixels
    const std::vector<std::array<int, 4>> expected = {
        {-1, -1, P, 15}, {0, -1, P, 10}, {1, -1, R, 40},                 // row -1
        {-1, 0, P, 24},  {0, 0, P, 28},  {1, 0, R, 40},  {1, 0, P, 12},  // row 0
        {7, 0, Q, 24},   {8, 0, Q, 48},  {9, 0, Q, 12},  {7, 1, Q, 8},  {8, 1, Q, 16}, {9, 1, Q, 4},
    };
    std::vector<std::array<int, 4>> covers;
    for (const OutlineParts::Cover& cover : parts.covers)
        covers.push_back({cover.x, cover.y, cover.part, cover.subpixels});
    EXPECT_EQ(covers, expected);
}

TEST(MatchStructure, ReadsTheCellsLastBandAndColumns) {
    // The ring drawn in the cell's bottom-right corner: kept only at the
    // shift that lays the outline's ring there.
    const OutlineParts ring = OutlinePartsOf(OutlineOf({"", "", "..###", "..#.#", "..###"}));
    std::vector<std::string> rows(18);
    for (const char* row : {"###", "#.#", "###"}) rows.push_back(std::string(20, '.') + row);
    const GlyphCell cell = CellOf(rows);
    EXPECT_TRUE(MatchStructure(cell, ring, {18, 16}).Kept());
    EXPECT_FALSE(MatchStructure(cell, ring, {17, 16}).Kept());
    EXPECT_EQ(BestShift(cell, ring, {17, 15}), (CellShift{18, 16}));
}

TEST(BestShift, LaysTheOutlineWhereItsInkOverlapsTheCellsMostWithinReach) {
    const OutlineParts ring = OutlinePartsOf(OutlineOf({"", "", "..###", "..#.#", "..###"}));
    // The cell draws the ring a pixel right and two down.
    const GlyphCell cell = CellOf({"", "", "", "", "...###", "...#.#", "...###"});
    EXPECT_FALSE(MatchStructure(cell, ring, {}).Kept());
    const CellShift shift = BestShift(cell, ring, {0, 0});
    EXPECT_EQ(shift, (CellShift{1, 2}));
    EXPECT_TRUE(MatchStructure(cell, ring, shift).Kept());
    // Three pixels down is out of reach from no shift, not from one down.
    const GlyphCell lower = CellOf({"", "", "", "", "", "..###", "..#.#", "..###"});
    EXPECT_NE(BestShift(lower, ring, {0, 0}), (CellShift{0, 3}));
    EXPECT_EQ(BestShift(lower, ring, {0, 1}), (CellShift{0, 3}));
    // An empty cell overlaps nothing anywhere: the shift asked around.
    EXPECT_EQ(BestShift(GlyphCell{}, ring, {1, -1}), (CellShift{1, -1}));
}

TEST(CommonestShift, IsTheShiftMostGlyphsFitAt) {
    const std::vector<CellShift> shifts = {{0, 1}, {1, 1}, {0, 1}, {-2, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(CommonestShift(shifts), (CellShift{0, 1}));
    EXPECT_EQ(CommonestShift({}), (CellShift{0, 0}));
}

TEST(PlaceWholeOutline, KeepsWhatTheCellCutsOffAndTheAreaInsideIt) {
    // A bar of 8 x 16 at the reference's scale whose lower half lies below
    // the cell.
    CellOutline outline;
    outline.glyph.width = 8;
    outline.glyph.rows = 16;
    outline.glyph.left = 40;
    outline.glyph.values.assign(8 * 16, 255);
    outline.ascent = kReferenceSide - 8 + outline.glyph.top;
    const ReferenceCell whole = PlaceWholeOutline(outline);
    EXPECT_EQ(whole.At(40, kReferenceSide + 7), 255);
    EXPECT_EQ(whole.At(40, kReferenceSide + 8), 0);
    EXPECT_EQ(PlaceOutlineInCell(outline).At(40, kReferenceSide + 7), 0);
    EXPECT_DOUBLE_EQ(ReferenceArea(whole), 1.0);
    EXPECT_DOUBLE_EQ(ReferenceArea(whole), ReferenceArea(PlaceOutlineInCell(outline)));
    const OutlineParts parts = OutlinePartsOf(whole);
    EXPECT_EQ(parts.pieces, 1);
    GlyphCell cell;
    cell.SetPixel(5, kGlyphSize - 1, true);
    EXPECT_TRUE(MatchStructure(cell, parts, {}).Kept());
}

}  // namespace
}  // namespace typoran
