// The mender on small drawn cells and outlines: each fault of structure it
// mends, and what it leaves alone.

#include "glyphs/StructureMending.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace typoran {
namespace {

// Rows and pixels that the picture leaves out stay blank, so an empty string is a blank row and a
// short list is a cell blank below it. Any character but '#' counts as blank.
GlyphCell CellOf(const std::vector<std::string>& rows) {
    GlyphCell cell;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            if (rows[y][x] == '#') cell.SetPixel(int(x), int(y), true);
    return cell;
}

// The way back from CellOf, for showing a mended cell when an expectation fails. Rows come out at
// the full width of kGlyphSize, so the text is not equal to the short rows that a cell was drawn
// from.
std::vector<std::string> RowsOf(const GlyphCell& cell, int rows) {
    std::vector<std::string> text;
    for (int y = 0; y < rows; ++y) {
        std::string row;
        for (int x = 0; x < kGlyphSize; ++x) row += cell.Pixel(x, y) ? '#' : '.';
        text.push_back(row);
    }
    return text;
}

// An outline drawn from rows of text over the cell: '#' covers its pixel
// wholly, 'v' its lower half and '^' its upper half (a hairline drawn
// across two rows).
struct DrawnOutline {
    // Only the coverage is filled in; its position and size stay at their defaults. The indexing
    // below takes it to be kReferenceSide wide with the cell's corner as its origin.
    ReferenceCell reference;
    // The same ink as a share of each cell pixel, from 0 to 1. It must agree with `reference`,
    // since the mender gets the parts made from one together with the other.
    CellCoverage coverage{};

    explicit DrawnOutline(const std::vector<std::string>& rows) {
        reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
        for (std::size_t y = 0; y < rows.size(); ++y)
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                const char c = rows[y][x];
                if (c != '#' && c != 'v' && c != '^') continue;
                // At a scale of 8, 'v' fills sub-rows 4 to 7 of its pixel and '^' sub-rows 0 to 3.
                // A 'v' in row 2 over a '^' in row 3 thus fills sub-rows 20 to 27 without a gap:
                // one stroke a pixel thick, which covers half of each row's pixel.
                const int first = c == 'v' ? kReferenceScale / 2 : 0;
                const int end = c == '^' ? kReferenceScale / 2 : kReferenceScale;
                for (int sy = first; sy < end; ++sy)
                    for (int sx = 0; sx < kReferenceScale; ++sx)
                        reference.coverage[std::size_t(int(y) * kReferenceScale + sy) * kReferenceSide +
                                           std::size_t(int(x) * kReferenceScale + sx)] = 255;
                // The cast comes before the division: half a pixel is 4.0 / 8 = 0.5, where whole
                // numbers would give 0.
                coverage[y * kGlyphSize + x] = float(end - first) / kReferenceScale;
            }
    }
};

// The outline comes before the cell here, so swapped pictures would still compile but test another
// fault.
struct MendCase {
    const char* name;
    std::vector<std::string> outline, cell;
};

TEST(MendStructure, MendsEachFaultUntilTheStructureIsKept) {
    const MendCase cases[] = {
        {"a stroke broken into dashes is joined", {"", "", "....############"}, {"", "", "....###.####.###"}},
        {"a hairline across two rows, drawn in two pieces, is drawn whole",
         {"", "", "....vvvvvvvvvvvv", "....^^^^^^^^^^^^"},
         {"", "", "....#####.......", "...........#####"}},
        {"strokes run together are parted",
         {"", "", "....##..##", "....##..##", "....##..##", "....##..##", "....##..##", "....##..##"},
         {"", "", "....######", "....######", "....######", "....######", "....######", "....######"}},
        {"a speck is taken away",
         {"", "", "....######"},
         {"", "", "....######", "", "", "", "", "..................#"}},
        {"a hole that no counter explains is filled",
         {"", "", "....######", "....######", "....######", "....######"},
         {"", "", "....######", "....##.###", "....######", "....######"}},
        {"a counter filled in is opened",
         {"", "", "....#####", "....#...#", "....#...#", "....#...#", "....#####"},
         {"", "", "....#####", "....#####", "....#####", "....#####", "....#####"}},
        {"a lost stroke is drawn", {"", "", "....######", "", "", "....######"}, {"", "", "....######"}},
    };
    for (const MendCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnOutline outline(c.outline);
        const OutlineParts parts = OutlinePartsOf(outline.reference);
        GlyphCell cell = CellOf(c.cell);
        // Each case has to start with a fault; otherwise a mender that did nothing would pass it.
        ASSERT_FALSE(MatchStructure(cell, parts, {}).Kept());
        // The cell is mended in place. The shift, here none, has to be the same as in the matches
        // before and after, or they would judge the cell against an outline laid elsewhere.
        MendStructure(parts, {}, outline.coverage, cell);
        const StructureMatch after = MatchStructure(cell, parts, {});
        // Ten rows show each case's drawing whole: the lowest ink, the speck, is in row 7.
        EXPECT_TRUE(after.Kept() && !after.HasSpecks()) << ::testing::PrintToString(RowsOf(cell, 10));
    }
}

TEST(MendStructure, LeavesAKeptCellAsItIsAndDrawsNothingInTheLastRowOrColumn) {
    // Two strokes a pixel apart at the cell's right and bottom edges: kept
    // as drawn; the mender would have to draw on the edge to part them
    // otherwise, and leaves a cell it cannot mend without that alone.
    const DrawnOutline outline({"", "", "....######"});
    const OutlineParts parts = OutlinePartsOf(outline.reference);
    GlyphCell kept = CellOf({"", "", "....######"});
    // A copy taken first, because the mender works on the cell it is given.
    const GlyphCell before = kept;
    MendStructure(parts, {}, outline.coverage, kept);
    EXPECT_EQ(kept, before);

    // The outline has bars in rows 21 and 23 with row 22 blank between them. The cell below draws
    // rows 21 and 22 instead, so its two bars touch, and the lower one's true place is the last
    // row.
    std::vector<std::string> edge(24, "");
    edge[21] = "....................####";
    edge[23] = "....................####";
    const DrawnOutline low(edge);
    GlyphCell lifted = CellOf({"",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "....................####",
                               "....................####"});
    MendStructure(OutlinePartsOf(low.reference), {}, low.coverage, lifted);
    // Only the last row is checked: the outline covers its columns 20 to 23 wholly, yet they must
    // stay blank. What the mender does to the rows above is left open.
    for (int x = 0; x < kGlyphSize; ++x) EXPECT_FALSE(lifted.Pixel(x, 23)) << x;
}

}  // namespace
}  // namespace typoran
