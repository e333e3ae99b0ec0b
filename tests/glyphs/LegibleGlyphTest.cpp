// The legible renderer on small drawn pictures: the outline, the rendering
// asked for and the anti-aliased candidates are drawn here as rows of
// text, so that each case shows what the renderer chooses and why.

#include "glyphs/LegibleGlyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glyphs/OutlineReference.h"
#include "glyphs/PictureTopology.h"

namespace typoran {
namespace {

// Rows of text standing on the baseline, the first column at the pen: '#'
// full coverage, '+' half, anything else none. Each character is `scale`
// x `scale` pixels.
Coverage CoverageOf(const std::vector<std::string>& rows, int scale = 1) {
    Coverage coverage;
    coverage.width = rows.empty() ? 0 : int(rows.front().size()) * scale;
    coverage.rows = int(rows.size()) * scale;
    coverage.top = coverage.rows;
    coverage.values.assign(std::size_t(coverage.width) * std::size_t(coverage.rows), 0);
    for (int y = 0; y < coverage.rows; ++y)
        for (int x = 0; x < coverage.width; ++x) {
            const char c = rows[std::size_t(y / scale)][std::size_t(x / scale)];
            coverage.values[std::size_t(y) * std::size_t(coverage.width) + std::size_t(x)] = c == '#'   ? 255
                                                                                             : c == '+' ? 128
                                                                                                        : 0;
        }
    return coverage;
}

OneBitPicture PictureOf(const std::vector<std::string>& rows) {
    const Coverage coverage = CoverageOf(rows);
    OneBitPicture picture{coverage.left, coverage.top, coverage.width, coverage.rows, {}};
    for (const std::uint8_t value : coverage.values) picture.ink.push_back(value == 255);
    return picture;
}

// The picture's ink as rows of text over its whole frame, '#' for ink.
std::vector<std::string> RowsOf(const OneBitPicture& picture) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.rows; ++y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x)
            row += picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0 ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// The same over the smallest frame that holds its ink.
std::vector<std::string> InkRowsOf(const OneBitPicture& picture) {
    std::vector<std::string> rows = RowsOf(picture);
    while (!rows.empty() && rows.front().find('#') == std::string::npos) rows.erase(rows.begin());
    while (!rows.empty() && rows.back().find('#') == std::string::npos) rows.pop_back();
    std::size_t first = std::string::npos, end = 0;
    for (const std::string& row : rows)
        if (row.find('#') != std::string::npos)
            first = std::min(first, row.find('#')), end = std::max(end, row.rfind('#') + 1);
    for (std::string& row : rows) row = row.substr(first, end - first);
    return rows;
}

// Pixels from the baseline up to the top of the picture's topmost ink.
int InkTopOf(const OneBitPicture& picture) {
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0) return picture.top - y;
    return 0;
}

PictureTopology TopologyOf(const OneBitPicture& picture) {
    return CountTopology(picture.ink, picture.width, picture.rows);
}

// The candidates the renderer asks for, each given as `drawn` (or, when
// that is empty, not renderable), and the renderings it asked for.
struct Candidates {
    std::vector<std::string> drawn;
    std::vector<CandidateRendering> asked;

    RenderCandidate Renderer() {
        return [this](const CandidateRendering& how, Coverage& out) {
            asked.push_back(how);
            if (drawn.empty()) return false;
            out = CoverageOf(drawn);
            return true;
        };
    }
    int Moved() const {
        int moved = 0;
        for (const CandidateRendering& how : asked) moved += how.right != 0 || how.up != 0;
        return moved;
    }
};

// Two strokes of two pixels by six, a pixel apart, the outline at 8 times.
const std::vector<std::string> kTwoStrokes = {"##.##", "##.##", "##.##", "##.##", "##.##", "##.##"};
const std::vector<std::string> kRunTogether = {"#####", "#####", "#####", "#####", "#####", "#####"};

TEST(RenderLegibleGlyph, TakesTheCandidateThatKeepsStrokesTheRenderingAskedForMerged) {
    Candidates candidates{kTwoStrokes, {}};
    OneBitPicture chosen;
    RenderLegibleGlyph(CoverageOf(kTwoStrokes, kReferenceScale), PictureOf(kRunTogether), {}, 20, candidates.Renderer(),
                       chosen);
    EXPECT_EQ(TopologyOf(chosen), (PictureTopology{2, 0}));
    EXPECT_EQ(InkTopOf(chosen), 6);
    EXPECT_EQ(InkRowsOf(chosen), kTwoStrokes);
    // The three hintings in place, and no move once the strokes are kept.
    ASSERT_EQ(candidates.asked.size(), 3u);
    EXPECT_EQ(candidates.asked[0].hinting, CandidateHinting::Native);
    EXPECT_EQ(candidates.asked[1].hinting, CandidateHinting::Light);
    EXPECT_EQ(candidates.asked[2].hinting, CandidateHinting::None);
    EXPECT_EQ(candidates.Moved(), 0);
}

TEST(RenderLegibleGlyph, KeepsTheRenderingAskedForWhenNoCandidateDoesBetter) {
    // The candidates draw the strokes too, a pixel further right: as good
    // a structure, so the rendering asked for stays where it is.
    Candidates candidates{{".##.##", ".##.##", ".##.##", ".##.##", ".##.##", ".##.##"}, {}};
    OneBitPicture chosen;
    RenderLegibleGlyph(CoverageOf(kTwoStrokes, kReferenceScale), PictureOf(kTwoStrokes), {}, 20, candidates.Renderer(),
                       chosen);
    EXPECT_EQ(InkRowsOf(chosen), kTwoStrokes);
    EXPECT_EQ(candidates.Moved(), 0);
}

TEST(RenderLegibleGlyph, MovesTheOutlineOnlyWhileNoRenderingKeepsTheStructure) {
    // Every candidate runs the strokes together: the unhinted outline is
    // asked for at each of its eight moves, and what is kept is mended
    // where the outline covers a pixel in part, or left as it is.
    Candidates candidates{kRunTogether, {}};
    OneBitPicture chosen;
    RenderLegibleGlyph(CoverageOf(kTwoStrokes, kReferenceScale), PictureOf(kRunTogether), {}, 20, candidates.Renderer(),
                       chosen);
    EXPECT_EQ(candidates.asked.size(), 3u + 8u);
    EXPECT_EQ(candidates.Moved(), 8);
    for (std::size_t i = 3; i < candidates.asked.size(); ++i)
        EXPECT_EQ(candidates.asked[i].hinting, CandidateHinting::None) << i;
}

TEST(RenderLegibleGlyph, OpensACounterThatEveryRenderingFills) {
    // A ring whose counter is one pixel; every rendering fills it, so the
    // chosen picture is mended where the outline leaves the pixel empty.
    const std::vector<std::string> ring = {"###", "#.#", "###"};
    const std::vector<std::string> filled = {"###", "###", "###"};
    Candidates candidates{filled, {}};
    OneBitPicture chosen;
    RenderLegibleGlyph(CoverageOf(ring, kReferenceScale), PictureOf(filled), {}, 20, candidates.Renderer(), chosen);
    EXPECT_EQ(TopologyOf(chosen), (PictureTopology{1, 1}));
}

TEST(RenderLegibleGlyph, JudgesOnlyThePartOfTheCellThatIsKept) {
    // The cell keeps the columns from the pen up to the gap: the stroke
    // beyond is cut off, so the rendering asked for, one stroke inside,
    // keeps all the structure there is and stays as it is.
    Candidates candidates{kRunTogether, {}};
    OneBitPicture chosen;
    const KeptPart kept{0, 0, 3, 24};
    RenderLegibleGlyph(CoverageOf(kTwoStrokes, kReferenceScale), PictureOf(kTwoStrokes), kept, 20,
                       candidates.Renderer(), chosen);
    EXPECT_EQ(candidates.Moved(), 0);
    EXPECT_EQ(InkRowsOf(chosen), (std::vector<std::string>{"##", "##", "##", "##", "##", "##"}));
}

TEST(RenderLegibleGlyph, CandidatesThatCannotBeRenderedAreNotTaken) {
    Candidates candidates{{}, {}};
    OneBitPicture chosen;
    RenderLegibleGlyph(CoverageOf(kTwoStrokes, kReferenceScale), PictureOf(kTwoStrokes), {}, 20, candidates.Renderer(),
                       chosen);
    EXPECT_EQ(InkRowsOf(chosen), kTwoStrokes);
}

}  // namespace
}  // namespace typoran
