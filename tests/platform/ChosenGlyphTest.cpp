// Glyphs drawn as a chooser above the platform decides (GlyphPort.h): where
// the text output places a chosen picture, how far it advances, and what
// the port renders.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/GlyphPort.h"
#include "platform/gdi/TextRendering.h"
#include "tests/platform/Drawing.h"

namespace typoran::platform {
namespace {

using testing_support::kBlack;
using testing_support::SurfaceContext;

// A chooser that runs `choose` for every glyph and counts the glyphs.
class TestChooser final : public GlyphCellChooser {
public:
    using Choice = std::function<bool(GlyphPort&, int ascent, OneBitBitmap&)>;
    explicit TestChooser(Choice choose) : choose_(std::move(choose)) {}
    // Counts the glyph before running the callback, so `glyphs` includes glyphs the callback
    // declines. The callback's answer is passed back unchanged: true means `chosen` holds the
    // picture to draw, false leaves the glyph to the rendering choices.
    bool Choose(GlyphPort& port, int ascent, OneBitBitmap& chosen) override {
        ++glyphs;
        return choose_(port, ascent, chosen);
    }
    int glyphs = 0;

private:
    Choice choose_;
};

constexpr const char* kText = "가나Ag";

// `kText` in NanumGothic at 24 pixels on a surface of its own, at (3, 2).
std::vector<COLORREF> Drawn(const TextRendering& rendering) {
    const testing_support::Font font(testing_support::FontArguments{"NanumGothic", 24, FW_BOLD});
    SurfaceContext dc(120, 30);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so don't
    // compile in a function that returns one.
    EXPECT_TRUE(testing_support::DrawText(dc, font.get(), 3, 2, kText, &rendering));
    return testing_support::Pixels(dc);
}

// The empty entry covers the default choices. Both chooser tests loop over this table, so an entry
// added here is tried by each.
const RenderingChoices kChoices[] = {
    {},
    {Hinting::Native, 128, true},
    {Hinting::None, 0, true},
    {Hinting::Light, 96, false, 20},
};

TEST(ChosenGlyphs, TheRenderingAskedForChosenDrawsAsTheChoicesDo) {
    for (const RenderingChoices& choices : kChoices) {
        SCOPED_TRACE(testing::Message() << "hinting " << int(choices.hinting) << ", threshold " << choices.threshold);
        // Hands back the port's own rendering of the choices, so any difference in the pixels must
        // come from how a chosen picture is placed or advanced.
        TestChooser asked([](GlyphPort& port, int, OneBitBitmap& chosen) { return port.AsChosen(chosen); });
        EXPECT_EQ(Drawn({choices, &asked}), Drawn({choices})) << "placed and advanced as the choices draw";
        // One call for each character, not each byte: the two syllables take two bytes each in
        // code page 949, so the text is six bytes but four glyphs.
        EXPECT_EQ(asked.glyphs, 4);
    }
}

TEST(ChosenGlyphs, AChooserThatChoosesNothingLeavesTheGlyphsAsTheChoicesDrawThem) {
    for (const RenderingChoices& choices : kChoices) {
        TestChooser declining([](GlyphPort&, int, OneBitBitmap&) { return false; });
        EXPECT_EQ(Drawn({choices, &declining}), Drawn({choices}));
    }
}

TEST(ChosenGlyphs, ArePlacedFromThePenOnTheBaseline) {
    // One pixel at the pen, in the cell's top row: `top` is the ascent.
    TestChooser dot([](GlyphPort&, int ascent, OneBitBitmap& chosen) {
        // With `top` equal to the ascent, the pixel's row is 7 + ascent - ascent = 7 whatever the
        // font's metrics are, and `left` 0 keeps it in the pen's column, 5.
        chosen = OneBitBitmap{1, 1, 0, ascent, {1}};
        return true;
    });
    const testing_support::Font font(testing_support::FontArguments{"NanumGothic", 24, FW_BOLD});
    SurfaceContext dc(60, 40);
    const TextRendering rendering{{}, &dot};
    ASSERT_TRUE(testing_support::DrawText(dc, font.get(), 5, 7, "가", &rendering));
    const auto ink = testing_support::ExtentOf(dc, kBlack);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->left, 5);
    EXPECT_EQ(ink->right, 5);
    EXPECT_EQ(ink->top, 7);
    EXPECT_EQ(ink->bottom, 7);
}

long Sum(const CoverageBitmap& bitmap) {
    long sum = 0;
    for (const std::uint8_t value : bitmap.coverage) sum += value;
    return sum;
}

TEST(GlyphPort, MovesCoverageByWholePixelsAndRendersTheOutlineLarger) {
    CoverageBitmap still, right, up, outline;
    bool rendered = false;
    // The text is a single character, so the bitmaps captured here belong to one glyph. The checks
    // wait until after the drawing, and `rendered` stays false if a rendering fails or the chooser
    // is never called.
    TestChooser look([&](GlyphPort& port, int, OneBitBitmap&) {
        // Offsets count 64ths of a pixel, so 64 is one whole pixel and must leave the coverage
        // values identical.
        rendered = port.Coverage(Hinting::None, 0, 0, still) && port.Coverage(Hinting::None, 64, 0, right) &&
                   port.Coverage(Hinting::None, 0, 64, up) && port.Outline(8, outline);
        return false;
    });
    const testing_support::Font font(testing_support::FontArguments{"NanumGothic", 24, FW_BOLD});
    SurfaceContext dc(60, 40);
    const TextRendering rendering{{}, &look};
    ASSERT_TRUE(testing_support::DrawText(dc, font.get(), 0, 0, "각", &rendering));
    ASSERT_TRUE(rendered);
    // Also keeps the ratio below from dividing by zero.
    ASSERT_GT(Sum(still), 0);
    EXPECT_EQ(right.coverage, still.coverage);
    EXPECT_EQ(right.left, still.left + 1);
    EXPECT_EQ(right.top, still.top);
    EXPECT_EQ(up.coverage, still.coverage);
    // `top` counts upwards from the baseline, so moving up makes it larger, unlike a surface's y.
    EXPECT_EQ(up.top, still.top + 1);
    // Eight times the size: 64 times the ink, but for the unhinted outline's
    // rounding at the small size.
    EXPECT_NEAR(double(Sum(outline)) / Sum(still), 64.0, 64.0 * 0.03);
    // Allows one small pixel of rounding: a glyph 20 wide must give an outline at least 152 wide.
    EXPECT_GE(outline.width, still.width * 8 - 8);
}

TEST(GlyphPort, SqueezesEveryRenderingAboutTheBaselineUntilAskedToStop) {
    struct Renderings {
        OneBitBitmap asChosen;
        CoverageBitmap coverage, outline;
    };
    Renderings whole, squeezed, again;
    bool rendered = false;
    TestChooser look([&](GlyphPort& port, int, OneBitBitmap&) {
        const auto render = [&](Renderings& r) {
            return port.AsChosen(r.asChosen) && port.Coverage(Hinting::None, 0, 0, r.coverage) &&
                   port.Outline(8, r.outline);
        };
        rendered = render(whole);
        // The scale stays in force for later renderings, and each call sets it afresh rather than
        // multiplying: 1 after 0.5 restores the full height, which `again` verifies.
        port.ScaleVertically(0.5);
        rendered = rendered && render(squeezed);
        port.ScaleVertically(1);
        rendered = rendered && render(again);
        return false;
    });
    const testing_support::Font font(testing_support::FontArguments{"NanumGothic", 24, FW_BOLD});
    SurfaceContext dc(60, 40);
    const TextRendering rendering{{}, &look};
    // 'g' reaches below the baseline as well as above it.
    ASSERT_TRUE(testing_support::DrawText(dc, font.get(), 0, 0, "g", &rendering));
    ASSERT_TRUE(rendered);
    // Halving `top` as well as `rows` shows that the baseline stays fixed. With `pixel` 1, a whole
    // top of 13 halves to 6.5 and accepts 6 or 7.
    const auto expectHalved = [](int top, int rows, int wholeTop, int wholeRows, int pixel) {
        EXPECT_NEAR(top, wholeTop / 2.0, pixel);
        EXPECT_NEAR(rows, wholeRows / 2.0, pixel);
    };
    {
        SCOPED_TRACE("as chosen");
        expectHalved(squeezed.asChosen.top, squeezed.asChosen.rows, whole.asChosen.top, whole.asChosen.rows, 1);
        EXPECT_EQ(squeezed.asChosen.width, whole.asChosen.width);
    }
    {
        SCOPED_TRACE("coverage");
        expectHalved(squeezed.coverage.top, squeezed.coverage.rows, whole.coverage.top, whole.coverage.rows, 1);
        EXPECT_EQ(squeezed.coverage.width, whole.coverage.width);
    }
    {
        SCOPED_TRACE("outline");
        // The outline is eight times larger, so two of its pixels are only a quarter of a text
        // pixel.
        expectHalved(squeezed.outline.top, squeezed.outline.rows, whole.outline.top, whole.outline.rows, 2);
        EXPECT_EQ(squeezed.outline.width, whole.outline.width);
    }
    EXPECT_EQ(again.asChosen.ink, whole.asChosen.ink);
    EXPECT_EQ(again.coverage.coverage, whole.coverage.coverage);
    EXPECT_EQ(again.outline.coverage, whole.outline.coverage);
}

}  // namespace
}  // namespace typoran::platform
