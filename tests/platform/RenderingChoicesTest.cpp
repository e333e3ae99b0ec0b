// kvfont's rendering choices in the stand-in: the threshold converter,
// embedded strikes, and text output under each choice.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/MonochromeBitmap.h"
#include "platform/gdi/TextRendering.h"
#include "tests/platform/Drawing.h"
#include "tests/platform/StrikeFont.h"
#include "tests/support/TempDirectory.h"

namespace typoran::platform {
namespace {

using testing_support::kBlack;
using testing_support::kWhite;
using testing_support::SurfaceContext;
using Ink = std::set<std::pair<int, int>>;

// The surface is exactly the bitmap's size and the bitmap is drawn at its origin, so each pair is
// a column and row of the bitmap itself, with row 0 at the top. Being a set, the result compares
// equal whatever the memory layout the bitmap had.
Ink InkOf(const FT_Bitmap& mono) {
    Surface surface(int(mono.width), int(mono.rows));
    DrawMonochromeBitmap(mono, 0, 0, kBlack, surface);
    Ink ink;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.Pixel(x, y) == kBlack) ink.insert({x, y});
    return ink;
}

// A 9 x 2 grey bitmap, rows of 12 bytes: coverage rising along row 0 and
// the ninth pixel (past the first byte of a monochrome row) in both.
constexpr std::array<unsigned char, 24> kGreyTopFirst = {
    0,   1, 63, 64, 65, 127, 128, 254, 255, 9, 9, 9,  //
    255, 0, 0,  0,  0,  0,   0,   0,   128, 9, 9, 9,  //
};

// Each threshold sits on a coverage value of row 0, so an off-by-one comparison shows: 64 must ink
// column 3 (coverage 64) but not column 2 (63), and 255 must drop column 7 (254). In row 1, column
// 8 has coverage 128, so it survives threshold 128 and is gone at 255.
TEST(ThresholdGreyBitmap, InkIsCoverageAtOrAboveTheThresholdForBothFlows) {
    const struct {
        int threshold;
        Ink ink;
    } cases[] = {
        {1, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {0, 1}, {8, 1}}},
        {64, {{3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {0, 1}, {8, 1}}},
        {128, {{6, 0}, {7, 0}, {8, 0}, {0, 1}, {8, 1}}},
        {255, {{8, 0}, {0, 1}}},
    };
    auto topFirst = kGreyTopFirst;
    // The same picture with its last row first in memory. With pitch -12 the buffer still points
    // at the lowest address, so row 0 is read from byte 12 on, and both layouts must give the same
    // ink.
    std::array<unsigned char, 24> bottomFirst{};
    std::copy_n(kGreyTopFirst.begin(), 12, bottomFirst.begin() + 12);
    std::copy_n(kGreyTopFirst.begin() + 12, 12, bottomFirst.begin());
    for (const auto& c : cases) {
        for (auto [buffer, pitch] : {std::pair{topFirst.data(), 12}, std::pair{bottomFirst.data(), -12}}) {
            SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << ", pitch " << pitch);
            FT_Bitmap grey{};
            grey.rows = 2, grey.width = 9, grey.pitch = pitch, grey.buffer = buffer;
            grey.pixel_mode = FT_PIXEL_MODE_GRAY, grey.num_grays = 256;
            std::vector<unsigned char> bits;
            const FT_Bitmap mono = ThresholdGreyBitmap(grey, c.threshold, bits);
            EXPECT_EQ(mono.pixel_mode, FT_PIXEL_MODE_MONO);
            EXPECT_EQ(mono.width, 9u);
            EXPECT_EQ(mono.rows, 2u);
            EXPECT_EQ(InkOf(mono), c.ink);
        }
    }
}

TEST(ThresholdGreyBitmap, FewerGreyLevelsAreScaledAndOtherModesGiveNothing) {
    // Four levels: 1 is a third of full coverage (85 of 255), 2 two thirds (170).
    unsigned char levels[4] = {0, 1, 2, 3};
    FT_Bitmap grey{};
    grey.rows = 1, grey.width = 4, grey.pitch = 4, grey.buffer = levels;
    grey.pixel_mode = FT_PIXEL_MODE_GRAY, grey.num_grays = 4;
    std::vector<unsigned char> bits;
    // With four levels a value v stands for v * 255 / 3, so level 1 is exactly 85: inked at
    // threshold 85, dropped at 86. Without the scaling no value from 0 to 3 would reach either
    // threshold and the ink would be empty.
    EXPECT_EQ(InkOf(ThresholdGreyBitmap(grey, 85, bits)), (Ink{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(InkOf(ThresholdGreyBitmap(grey, 86, bits)), (Ink{{2, 0}, {3, 0}}));

    // The buffer and `bits` are left as the calls above used them, so the empty result must come
    // from the pixel mode alone.
    grey.pixel_mode = FT_PIXEL_MODE_LCD;
    const FT_Bitmap none = ThresholdGreyBitmap(grey, 1, bits);
    EXPECT_EQ(none.rows, 0u);
    EXPECT_EQ(none.buffer, nullptr);
}

// The glyph's position tells which source was drawn: the strike's block lies 16 pixels right of
// the origin, while the outline starts at the origin.
TEST(RenderGlyph, EmbeddedStrikesAreDrawnUnlessRefusedOrSynthesised) {
    using namespace testing_support;
    TempDirectory dir;
    WriteWholeFile(dir / "strike.ttf", StrikeFontBytes());
    ThreadFace* face = FaceOnThisThread(FontFile::Named((dir / "strike.ttf").string(), 0));
    ASSERT_NE(face, nullptr);
    // The size is in 64ths of a pixel: 24 * 64 = 1536 is 24 pixels to the em, the one size the
    // font has a strike for.
    ASSERT_TRUE(face->SetSize(kStrikeFontEm * 64));

    const GlyphStyle plain, bold{true};
    const struct {
        const char* what;
        GlyphStyle style;
        RenderingChoices choices;
        bool strike;  // else the outline
    } cases[] = {
        {"as the desktop", plain, {}, true},
        {"refused", plain, {Hinting::Native, 0, false}, false},
        {"anti-aliased, the strike is still one bit", plain, {Hinting::Native, 128, true}, true},
        {"another hinting", plain, {Hinting::None, 0, true}, true},
        {"synthetic bold works on outlines", bold, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto glyph = RenderGlyph(*face, 1, c.style, c.choices);
        ASSERT_TRUE(glyph);
        // Holds for every case, the one with threshold 128 included, because a strike has no grey
        // levels to convert.
        ASSERT_EQ(glyph->bitmap->pixel_mode, FT_PIXEL_MODE_MONO);
        const int width = int(glyph->bitmap->width), rows = int(glyph->bitmap->rows);
        if (c.strike) {
            EXPECT_EQ(glyph->left, kStrikeBlockLeft);
            EXPECT_EQ(glyph->top, kStrikeBlockTop);
            EXPECT_EQ(width, kStrikeBlockSize);
            EXPECT_EQ(rows, kStrikeBlockSize);
        } else {
            // The square of 300 units: 7.2 pixels at 24 to the em, from the origin up.
            EXPECT_EQ(glyph->left, 0);
            // The top is counted up from the baseline, so a top equal to the row count means the
            // lowest row rests on the baseline.
            EXPECT_EQ(glyph->top, rows);
            // 300 units of a 1000-unit em at 24 pixels make 7.2 pixels. Only a lower bound is
            // checked, since emboldening may widen the shape; 7 is still beyond the strike's 4.
            EXPECT_GE(width, 7);
            EXPECT_GE(rows, 7);
        }
    }
}

// NanumGothic at 24 pixels, every preview syllable and capital, drawn as
// the desktop draws (null) or under `choices`.
std::vector<COLORREF> Drawn(const RenderingChoices* choices) {
    // Holds the rendering for the whole function, because `chosen` points into it during both
    // draws; it stays empty for null `choices`, which makes `chosen` null too.
    std::optional<TextRendering> rendering;
    if (choices) rendering = TextRendering{*choices};
    const testing_support::Font font(testing_support::FontArguments{"NanumGothic", 24, FW_BOLD});
    // Two lines of 28 rows each, so the capitals drawn at y = 28 start below the 24-row cells of
    // the syllables.
    SurfaceContext dc(400, 56);
    const TextRendering* chosen = rendering ? &*rendering : nullptr;
    testing_support::DrawText(dc, font.get(), 0, 0, "가나다라마바사아자차카파타하", chosen);
    testing_support::DrawText(dc, font.get(), 0, 28, "ABCDEFGHIJKLMN", chosen);
    return testing_support::Pixels(dc);
}

TEST(TextOut, EachRenderingChoiceDrawsDifferentlyAndOnlyInBlack) {
    const RenderingChoices desktop;
    const std::vector<COLORREF> unchosen = Drawn(nullptr);
    EXPECT_EQ(Drawn(&desktop), unchosen) << "the default choices are the desktop's drawing";

    // All of these keep embedded strikes allowed, so only the hinting and the threshold can
    // account for a difference.
    const RenderingChoices others[] = {
        {Hinting::Auto, 0, true},    {Hinting::Light, 0, true},    {Hinting::None, 0, true},
        {Hinting::Native, 64, true}, {Hinting::Native, 128, true}, {Hinting::Native, 192, true},
        {Hinting::None, 128, true},
    };
    // Starts with the desktop's drawing, so index 0 in a failure message is the desktop and index
    // i is `others[i - 1]`.
    std::vector<std::vector<COLORREF>> drawings{unchosen};
    for (const RenderingChoices& choices : others) {
        SCOPED_TRACE(testing::Message() << "hinting " << int(choices.hinting) << ", threshold " << choices.threshold);
        drawings.push_back(Drawn(&choices));
        for (COLORREF pixel : drawings.back()) ASSERT_TRUE(pixel == kBlack || pixel == kWhite) << std::hex << pixel;
        // Comparing the newest drawing with all the earlier ones covers every pair by the end of
        // the loop; the bound stops short of comparing it with itself.
        for (std::size_t i = 0; i + 1 < drawings.size(); ++i)
            EXPECT_NE(drawings.back(), drawings[i]) << "as choice " << i;
    }
}

// With the hinting fixed, the coverage under each threshold is the same, so the inked pixels must
// nest: coverage 100 is black at 1 and 64 and white from 128 up.
TEST(TextOut, AHigherThresholdKeepsOnlyPixelsALowerOneInks) {
    std::vector<std::vector<COLORREF>> drawings;
    // Must stay in ascending order, as each drawing is compared only with the one before it.
    for (int threshold : {1, 64, 128, 192, 255}) {
        const RenderingChoices choices{Hinting::Native, threshold, true};
        drawings.push_back(Drawn(&choices));
    }
    for (std::size_t i = 1; i < drawings.size(); ++i) {
        int fewer = 0;
        for (std::size_t p = 0; p < drawings[i].size(); ++p) {
            if (drawings[i][p] == kBlack) {
                ASSERT_EQ(drawings[i - 1][p], kBlack) << "pixel " << p;
            }
            // After the assertion above, a differing pixel can only be one that was black at the
            // lower threshold and is now white, so this counts the ink lost.
            fewer += drawings[i][p] != drawings[i - 1][p];
        }
        // Nesting alone would also hold if the threshold were ignored and all drawings were equal;
        // each step must therefore lose at least one pixel.
        EXPECT_GT(fewer, 0) << "threshold step " << i;
    }
}

}  // namespace
}  // namespace typoran::platform
