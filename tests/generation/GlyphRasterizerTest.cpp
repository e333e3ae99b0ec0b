#include "generation/GlyphRasterizer.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gdi/Surface.h"

namespace typoran {
namespace {

constexpr POINT kOrigin{7, 5};
constexpr int kSyllable = 0;     // 가
constexpr int kLetter = 11'172;  // A

// Runs the rasterizer over a surface drawn by hand: the entry's string is
// all zero bytes, which draw nothing, so the cell and the width come from
// the pixels the test set.
class HandDrawnSurface : public ::testing::Test {
protected:
    HandDrawnSurface() : dc(platform::CreateSurfaceDC(40, 40)) {}
    ~HandDrawnSurface() override { ReleaseDC(nullptr, dc); }

    void Ink(int column, int row, COLORREF colour = 0) { SetPixel(dc, kOrigin.x + column, kOrigin.y + row, colour); }

    void Rasterize(int k) {
        const RasterizerContext context{faceName,   sizeIndex, weightIndex, kOrigin, [this] { return dc; },
                                        [](HDC) {}, step,      *strings,    *glyphs, *widths};
        RasterizeEntry(k, context);
    }

    HDC dc;
    std::string faceName = "NanumGothic";
    int sizeIndex = 3, weightIndex = 1;
    std::function<void()> step;
    std::unique_ptr<CharStringTable> strings = std::make_unique<CharStringTable>();
    std::unique_ptr<GlyphBuffer> glyphs = std::make_unique<GlyphBuffer>();
    std::unique_ptr<RenderedWidths> widths = std::make_unique<RenderedWidths>();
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
        Rasterize(kSyllable);
        Rasterize(kLetter);
        EXPECT_EQ(widths->hangul[0], c.syllableWidth);
        EXPECT_EQ(widths->upper[0], c.letterWidth);
        EXPECT_EQ(glyphs->slots[kSyllable].InkPixelCount(), c.inCell ? 1 : 0);
        if (c.inCell) {
            EXPECT_TRUE(glyphs->slots[kLetter].Pixel(c.column, 17));
        }
    }
}

TEST_F(HandDrawnSurface, APixelAtColumn5Row10SetsBit2OfByte29) {
    Ink(5, 10);
    Rasterize(kSyllable);
    GlyphCell::Bytes expected{};
    expected[29] = 0b100;
    EXPECT_EQ(glyphs->slots[kSyllable].bytes(), expected);
}

TEST_F(HandDrawnSurface, OnlyPureBlackIsInkAndNoInkKeepsTheEarlierWidth) {
    widths->hangul[0] = 77;
    glyphs->slots[kSyllable].SetPixel(3, 3, true);  // left over from an earlier job
    Ink(20, 4, RGB(128, 128, 128));                 // the grey of a smoothed edge
    Ink(21, 4, RGB(0, 0, 1));
    Rasterize(kSyllable);
    EXPECT_TRUE(glyphs->slots[kSyllable].IsEmpty()) << "every slot is rewritten, all 72 bytes";
    EXPECT_EQ(widths->hangul[0], 77);
}

TEST_F(HandDrawnSurface, TheCallersStepRunsBetweenTheCellAndTheWidth) {
    int steps = 0;
    // Ink drawn by the step shows in the width but not in the cell.
    step = [&] {
        ++steps;
        Ink(12, 0);
    };
    Rasterize(kLetter);
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(glyphs->slots[kLetter].IsEmpty());
    EXPECT_EQ(widths->upper[0], 14);
}

}  // namespace
}  // namespace typoran
