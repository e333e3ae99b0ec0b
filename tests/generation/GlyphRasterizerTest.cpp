#include "generation/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/Surface.h"

namespace typoran {
namespace {

constexpr POINT kOrigin{7, 5};

// Reads back a surface drawn by hand, so the cell and the width come from
// the pixels the test set.
class HandDrawnSurface : public ::testing::Test {
protected:
    HandDrawnSurface() : dc(platform::CreateSurfaceDC(40, 40)) {}
    ~HandDrawnSurface() override { ReleaseDC(nullptr, dc); }

    void Ink(int column, int row, COLORREF colour = 0) { SetPixel(dc, kOrigin.x + column, kOrigin.y + row, colour); }
    DrawnGlyph Read() { return ReadCharacter(CanvasPlace{dc, kOrigin}, step); }

    HDC dc;
    std::function<void()> step;
};

TEST_F(HandDrawnSurface, TheRightmostInkColumnGivesTheWidth) {
    const struct {
        int column;
        int syllableWidth, letterWidth;
        bool inCell;
    } cases[] = {
        {0, 1, 2, true},
        {23, 24, 25, true},
        {24, 25, 26, false},  // measured, but outside the cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ink in column " << c.column);
        platform::SurfaceOf(dc)->Fill(RECT{0, 0, 40, 40}, 0xFFFFFF);
        Ink(c.column, 17);
        const DrawnGlyph drawn = Read();
        EXPECT_EQ(WidthFromInk(drawn.rightmostInkColumn, 0xAC00), c.syllableWidth);
        EXPECT_EQ(WidthFromInk(drawn.rightmostInkColumn, 'A'), c.letterWidth);
        EXPECT_EQ(drawn.cell.InkPixelCount(), c.inCell ? 1 : 0);
        if (c.inCell) {
            EXPECT_TRUE(drawn.cell.Pixel(c.column, 17));
        }
    }
}

TEST_F(HandDrawnSurface, APixelAtColumn5Row10SetsBit2OfByte29) {
    Ink(5, 10);
    GlyphCell::Bytes expected{};
    expected[29] = 0b100;
    EXPECT_EQ(Read().cell.bytes(), expected);
}

TEST_F(HandDrawnSurface, OnlyPureBlackIsInk) {
    Ink(20, 4, RGB(128, 128, 128));  // the grey of a smoothed edge
    Ink(21, 4, RGB(0, 0, 1));
    const DrawnGlyph drawn = Read();
    EXPECT_TRUE(drawn.cell.IsEmpty());
    EXPECT_EQ(drawn.rightmostInkColumn, -1);
}

TEST_F(HandDrawnSurface, TheCallersStepRunsBetweenTheCellAndTheWidth) {
    int steps = 0;
    // Ink drawn by the step shows in the width but not in the cell.
    step = [&] {
        ++steps;
        Ink(12, 0);
    };
    const DrawnGlyph drawn = Read();
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(drawn.cell.IsEmpty());
    EXPECT_EQ(drawn.rightmostInkColumn, 12);
}

TEST_F(HandDrawnSurface, AMeasuringAreaOutsideTheSurfaceReadsAsNoInkBeyondIt) {
    // The origin near the right edge: columns past it are no ink.
    platform::SurfaceOf(dc)->Fill(RECT{0, 0, 40, 40}, 0);
    const DrawnGlyph drawn = ReadCharacter(CanvasPlace{dc, POINT{30, 0}});
    EXPECT_EQ(drawn.rightmostInkColumn, 9);
    EXPECT_TRUE(drawn.cell.Pixel(9, 0));
    EXPECT_FALSE(drawn.cell.Pixel(10, 0));
}

}  // namespace
}  // namespace typoran
