// What fonts resolve to, and which face draws a character, with the tests'
// own fontconfig configuration (tests/fonts/fonts.conf).

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "platform/gdi/FontResolution.h"
#include "tests/platform/Drawing.h"

namespace typoran {
namespace {

using testing_support::DrawText;
using testing_support::Font;
using testing_support::FontArguments;
using testing_support::kBlack;
using testing_support::SurfaceContext;

TEST(FontMatch, AFamilyIsFoundByAnyOfItsNamesAndAnythingElseIsASubstitute) {
    struct Case {
        const char* name;
        bool substitute;
        const char* family;  // as reported; empty: any
    };
    const Case cases[] = {
        {"NanumGothic", false, "NanumGothic"},
        {"나눔고딕", false, "나눔고딕"},
        {"nanumgothic", false, "NanumGothic"},  // reported under the family's own spelling
        {"Noto Sans CJK KR", false, "Noto Sans CJK KR"},
        {"No Such Family", true, ""},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Font font(FontArguments{c.name});
        const auto resolution = platform::ResolutionOf(font.get());
        EXPECT_EQ(resolution.requestedFamily, c.name);
        EXPECT_EQ(resolution.substitute, c.substitute);
        EXPECT_FALSE(resolution.family.empty());
        EXPECT_FALSE(resolution.file.empty());
        if (*c.family) {
            EXPECT_EQ(resolution.family, c.family);
        }
    }
    EXPECT_EQ(platform::ResolutionOf(Font(FontArguments{"나눔고딕"}).get()).file,
              platform::ResolutionOf(Font(FontArguments{"NanumGothic"}).get()).file);
}

// The ink of `text` drawn alone, moved so that its extent starts at (0, 0).
std::set<std::pair<int, int>> Shape(const FontArguments& arguments, const std::string& text) {
    SurfaceContext dc(60, 40);
    const Font font(arguments);
    DrawText(dc, font.get(), 4, 4, text);
    std::set<std::pair<int, int>> shape;
    const auto extent = testing_support::ExtentOf(dc, kBlack);
    if (!extent) return shape;
    for (int y = extent->top; y <= extent->bottom; ++y)
        for (int x = extent->left; x <= extent->right; ++x)
            if (GetPixel(dc, x, y) == kBlack) shape.insert({x - extent->left, y - extent->top});
    return shape;
}

TEST(FontMatch, ALatinFaceDrawsHangulThroughFallback) {
    const Font dejaVu(FontArguments{"DejaVu Sans"});
    EXPECT_FALSE(platform::ResolutionOf(dejaVu.get()).substitute);
    EXPECT_EQ(platform::FamilyDrawing(dejaVu.get(), U'A'), "DejaVu Sans");
    const std::string fallback = platform::FamilyDrawing(dejaVu.get(), U'가');
    ASSERT_FALSE(fallback.empty());
    EXPECT_NE(fallback, "DejaVu Sans");
    // The fallback family draws it itself, and the glyph is its glyph at
    // the same height.
    EXPECT_EQ(platform::FamilyDrawing(Font(FontArguments{fallback}).get(), U'가'), fallback);
    const auto drawn = Shape(FontArguments{"DejaVu Sans"}, "가");
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, Shape(FontArguments{fallback}, "가"));
}

TEST(FontMatch, ACharacterNoFaceHasIsDrawnByNone) {
    const Font font(FontArguments{"NanumGothic"});
    EXPECT_EQ(platform::FamilyDrawing(font.get(), U'\u0378'), "");  // unassigned
    EXPECT_EQ(platform::FamilyDrawing(font.get(), U'가'), "NanumGothic");
}

}  // namespace
}  // namespace typoran
