#include "sheets/GlyphSheet.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <set>
#include <utility>

#include "sheets/LabelFont.h"

namespace typoran {
namespace {

using Points = std::set<std::pair<int, int>>;

// The font pixels of `canvas` at `scale` whose scaled block is `colour`;
// fails the test when a block is not one colour.
Points BlocksOf(const RgbCanvas& canvas, int scale, Rgb colour) {
    Points points;
    for (int y = 0; y < canvas.height(); y += scale)
        for (int x = 0; x < canvas.width(); x += scale) {
            const Rgb block = canvas.Pixel(x, y);
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    if (canvas.Pixel(x + dx, y + dy) != block) ADD_FAILURE() << "block at " << x << "," << y;
            if (block == colour) points.insert({x / scale, y / scale});
        }
    return points;
}

std::unique_ptr<FontImage> EmptyFont() { return std::make_unique<FontImage>(); }

TEST(DrawMarkedLines, GivesEachMarkedCharacterACellTintedAndUnderlinedAndLabelsEachLine) {
    auto font = EmptyFont();
    font->Cell('a').SetPixel(0, 0, true);
    font->SetWidth('a', 3);
    font->SetWidth('x', 1);  // blank, of the width a converted blank often has
    font->SetWidth('z', 0);  // blank and of no width
    // A label font whose 'L' is a square of two canvas pixels, so that it
    // fills one block at scale 2.
    auto labels = EmptyFont();
    for (const auto& [x, y] : Points{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) labels->Cell('L').SetPixel(x, y, true);
    labels->SetWidth('L', 5);
    const MarkedLine lines[] = {{{'a', 'x', 'a'}, {false, true, false}, {'L'}}, {{'z', 'a'}, {true, false}, {}}};
    constexpr int kScale = 2;
    const auto canvas = DrawMarkedLines(*font, *labels, lines, kScale);
    ASSERT_TRUE(canvas) << canvas.failure().message;

    // A marked character takes a whole cell: a, x over 24 columns, a.
    EXPECT_EQ(canvas->width(), (3 + kGlyphSize + 3) * kScale);
    EXPECT_EQ(canvas->height(), 2 * MarkedLinePitch(kScale));
    const int second = MarkedLinePitch(kScale) / kScale;  // the second line's top, in blocks
    EXPECT_EQ(BlocksOf(*canvas, kScale, kBlack), (Points{{0, 0}, {3 + kGlyphSize, 0}, {kGlyphSize, second}}));
    Points tint, bar;
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x) tint.insert({3 + x, y}), tint.insert({x, second + y});
    for (int y = kGlyphSize + 1; y < kGlyphSize + 1 + kMarkBarHeight; ++y)
        for (int x = 0; x < kGlyphSize - 1; ++x) bar.insert({3 + x, y}), bar.insert({x, second + y});
    EXPECT_EQ(BlocksOf(*canvas, kScale, kMarkTint), tint);
    EXPECT_EQ(BlocksOf(*canvas, kScale, kMarkColour), bar);
    // The label at one canvas pixel per font pixel, under the gap.
    EXPECT_EQ(BlocksOf(*canvas, kScale, kMarkedLabelColour), (Points{{0, kMarkedLineHeight}}));
}

TEST(DrawTextSheet, MovesThePenByEachWidthAndStartsLinesAtNewlines) {
    auto font = EmptyFont();
    // 'a' is narrower than its ink, so 'b' is drawn over it; ink only, so
    // neither erases the other.
    font->Cell('a').SetPixel(0, 0, true);
    font->Cell('a').SetPixel(5, 23, true);
    font->SetWidth('a', 3);
    font->Cell('b').SetPixel(1, 1, true);
    font->SetWidth('b', 7);
    // '\n' has ink and a width of its own, which a line break ignores.
    font->Cell('\n').SetPixel(0, 0, true);
    font->SetWidth('\n', 9);

    const std::vector<CodePoint> text{'a', 'b', '\n', 'b', 'a'};
    for (int scale : {1, 2, 5}) {
        SCOPED_TRACE(scale);
        const auto canvas = DrawTextSheet(*font, text, scale);
        ASSERT_TRUE(canvas) << canvas.failure().message;
        // Line 1: a at 0 (ink to column 5), b at 3, pen ends at 10.
        // Line 2: b at 0, a at 7 (ink to column 12), pen ends at 10.
        EXPECT_EQ(canvas->width(), 13 * scale);
        EXPECT_EQ(canvas->height(), 2 * kGlyphSize * scale);
        EXPECT_EQ(BlocksOf(*canvas, scale, kBlack), (Points{{0, 0}, {5, 23}, {4, 1}, {1, 25}, {7, 24}, {12, 47}}));
    }
}

TEST(DrawTextSheet, IsAsWideAsTheFarthestPenOrInk) {
    auto font = EmptyFont();
    font->SetWidth(' ', 6);
    font->Cell('|').SetPixel(20, 3, true);
    font->SetWidth('|', 2);
    struct Case {
        std::vector<CodePoint> text;
        int width;
        int lines;
    } cases[] = {
        {{}, 1, 1},  // nothing to show is still a picture
        {{'\n', '\n'}, 1, 3},
        {{' ', ' ', ' '}, 18, 1},  // blanks move the pen
        {{'|'}, 21, 1},            // ink past the width
        {{'|', ' ', ' ', ' '}, 21, 1},
        {{' ', '\n', ' ', ' '}, 12, 2},
    };
    for (const Case& c : cases) {
        const auto canvas = DrawTextSheet(*font, c.text, 1);
        ASSERT_TRUE(canvas);
        EXPECT_EQ(canvas->width(), c.width) << c.text.size();
        EXPECT_EQ(canvas->height(), c.lines * kGlyphSize) << c.text.size();
    }
}

TEST(DrawTextSheet, RefusesAPictureTooLargeToHold) {
    auto font = EmptyFont();
    font->SetWidth('w', 255);
    const std::vector<CodePoint> text(5000, 'w');
    const auto canvas = DrawTextSheet(*font, text, 1);
    ASSERT_FALSE(canvas);
    EXPECT_NE(canvas.failure().message.find("1275000 x 24"), std::string::npos) << canvas.failure().message;
}

TEST(DrawGridSheet, LaysOutSixteenCellsToARow) {
    auto font = EmptyFont();
    struct Case {
        CodePointRange range;
        int scale;
        int columns;
        int rows;
    } cases[] = {
        {{0x41, 0x41}, 1, 1, 1},  {{0x00, 0x0E}, 2, 15, 1},      {{0x00, 0x0F}, 1, 16, 1},
        {{0x00, 0x10}, 3, 16, 2}, {{0xAC00, 0xACFF}, 1, 16, 16}, {{0xFFF0, 0xFFFF}, 16, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range.first);
        const auto canvas = DrawGridSheet(*font, c.range, c.scale);
        ASSERT_TRUE(canvas) << canvas.failure().message;
        EXPECT_EQ(canvas->width(), (c.columns * (kGridCellWidth + 1) + 1) * c.scale);
        EXPECT_EQ(canvas->height(), (c.rows * (kGridCellHeight + 1) + 1) * c.scale);
    }
    // The whole font is drawn at the smallest scale but refused larger.
    EXPECT_FALSE(DrawGridSheet(*font, {0x0000, 0xFFFF}, 2));
}

TEST(DrawGridSheet, DrawsEachGlyphWithItsLabelAndWidthMarks) {
    auto font = EmptyFont();
    font->Cell('A').SetPixel(0, 0, true);
    font->Cell('A').SetPixel(23, 23, true);
    font->SetWidth('A', 10);
    font->SetWidth('B', 0);
    font->SetWidth('C', 200);  // past the cell

    const int scale = 2;
    const auto canvas = DrawGridSheet(*font, {'@', 'C'}, scale);
    ASSERT_TRUE(canvas);
    const Points ink = BlocksOf(*canvas, scale, kBlack);
    const Points red = BlocksOf(*canvas, scale, kGridWidthColour);
    const Points tint = BlocksOf(*canvas, scale, kGridPastAdvanceColour);
    const Points label = BlocksOf(*canvas, scale, kGridLabelColour);
    const Points border = BlocksOf(*canvas, scale, kGridBorderColour);

    // Cell k lies between the borders at x = 31k and x = 31(k + 1).
    const auto cellLeft = [](int k) { return 1 + k * (kGridCellWidth + 1); };
    const auto inCell = [&](const Points& points, int k, int top, int bottom) {
        Points inside;
        for (auto [x, y] : points)
            if (x >= cellLeft(k) && x < cellLeft(k) + kGridCellWidth && y >= 1 + top && y < 1 + bottom)
                inside.insert({x - cellLeft(k), y - 1});
        return inside;
    };
    const auto row = [](int y, int from, int to) {
        Points points;
        for (int x = from; x < to; ++x) points.insert({x, y});
        return points;
    };

    // The glyph of 'A' (cell 1) and nothing else is ink.
    EXPECT_EQ(ink, (Points{{cellLeft(1) + kGridGlyphLeft, 1 + kGridGlyphTop},
                           {cellLeft(1) + kGridGlyphLeft + 23, 1 + kGridGlyphTop + 23}}));

    // The bar under each glyph spans its width, up to the cell's edge.
    const int barEnd = kGridCellWidth - kGridGlyphLeft;
    EXPECT_EQ(inCell(red, 0, kGridBarTop, kGridBarTop + 1), Points{});
    EXPECT_EQ(inCell(red, 1, kGridBarTop, kGridBarTop + 1), row(kGridBarTop, kGridGlyphLeft, kGridGlyphLeft + 10));
    EXPECT_EQ(inCell(red, 2, kGridBarTop, kGridBarTop + 1), Points{});
    EXPECT_EQ(inCell(red, 3, kGridBarTop, kGridBarTop + 1), row(kGridBarTop, kGridGlyphLeft, kGridGlyphLeft + barEnd));

    // The glyph's columns past the width are tinted, except where there is ink.
    const int middle = kGridGlyphTop + 12;
    EXPECT_EQ(inCell(tint, 1, middle, middle + 1), row(middle, kGridGlyphLeft + 10, kGridGlyphLeft + 24));
    EXPECT_EQ(inCell(tint, 2, middle, middle + 1), row(middle, kGridGlyphLeft, kGridGlyphLeft + 24));
    EXPECT_EQ(inCell(tint, 3, middle, middle + 1), Points{});
    EXPECT_EQ(inCell(tint, 1, kGridGlyphTop, kGridGlyphTop + kGlyphSize).size(), std::size_t(14 * 24 - 1));

    // Labels: the code point at the left and the width at the right of the
    // label rows, apart from each other.
    for (int k = 0; k < 4; ++k) {
        const Points codePoint = inCell(label, k, kGridLabelTop, kGridLabelTop + kLabelGlyphHeight);
        const Points width = inCell(red, k, kGridLabelTop, kGridLabelTop + kLabelGlyphHeight);
        ASSERT_FALSE(codePoint.empty()) << k;
        ASSERT_FALSE(width.empty()) << k;
        int codePointRight = 0, widthLeft = kGridCellWidth;
        for (auto [x, y] : codePoint) codePointRight = std::max(codePointRight, x);
        for (auto [x, y] : width) widthLeft = std::min(widthLeft, x);
        EXPECT_LT(codePointRight + 1, widthLeft) << k;
    }
    EXPECT_NE(inCell(label, 0, 0, 8), inCell(label, 1, 0, 8));  // "0040" and "0041" differ
    EXPECT_EQ(inCell(red, 0, 0, 8), inCell(red, 2, 0, 8));      // both widths are "0"

    // Borders around and between the cells.
    for (int x = 0; x < canvas->width() / scale; ++x) {
        EXPECT_TRUE(border.contains({x, 0})) << x;
        EXPECT_TRUE(border.contains({x, kGridCellHeight + 1})) << x;
    }
    for (int k = 0; k <= 4; ++k)
        for (int y = 0; y < kGridCellHeight + 2; ++y) EXPECT_TRUE(border.contains({cellLeft(k) - 1, y})) << k;
}

}  // namespace
}  // namespace typoran
