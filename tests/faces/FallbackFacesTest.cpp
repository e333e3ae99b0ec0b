// The faces that draw what a converted face lacks: a Latin letter from a
// face like the converted one, over the fonts of tests/fonts/fonts.conf.

#include "faces/FallbackFaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/CodePage.h"

namespace typoran {
namespace {

GlyphStyle StyleIn(const std::string& family, int weight = kBoldWeight) {
    GlyphStyle style;
    style.faceName = platform::Utf8ToCp949(family).value_or("");
    style.weight = weight;
    return style;
}

platform::FontResolution Resolved(const std::string& faceName, const GlyphStyle& style) {
    const OwnedFont font(CreateGlyphFont(faceName, style));
    return platform::ResolutionOf(font.get());
}

TEST(LetterStyleOf, TellsSerifsFromSansByTheNameThenByTheFontsOwnTables) {
    const struct {
        const char* family;
        LetterStyle style;
    } installed[] = {
        {"NanumMyeongjo", LetterStyle::Serif},     {"NanumGothic", LetterStyle::Sans},
        {"NanumSquare", LetterStyle::Sans},  // by its PANOSE digits: its name says nothing
        {"Noto Serif CJK KR", LetterStyle::Serif}, {"Noto Sans CJK KR", LetterStyle::Sans},
        {"DejaVu Serif", LetterStyle::Serif},      {"DejaVu Sans", LetterStyle::Sans},
    };
    for (const auto& c : installed) {
        const GlyphStyle style = StyleIn(c.family);
        const platform::FontResolution face = Resolved(style.faceName, style);
        ASSERT_EQ(face.family, c.family);
        EXPECT_EQ(LetterStyleOf(face), c.style) << c.family;
    }
    // Baekmuk Dotum's PANOSE digits give it serifs; its name knows better.
    platform::FontResolution face;
    face.family = "Baekmuk Dotum";
    face.panose = {2, 3};
    EXPECT_EQ(LetterStyleOf(face), LetterStyle::Sans);
    face.family = "Plain";
    EXPECT_EQ(LetterStyleOf(face), LetterStyle::Serif);
    face.panose = {};
    face.familyClass = 8 << 8;
    EXPECT_EQ(LetterStyleOf(face), LetterStyle::Sans);
    face.familyClass = 0;
    EXPECT_EQ(LetterStyleOf(face), LetterStyle::Unknown);
}

TEST(ChosenFallbackFaces, DrawALatinLetterTheFaceLacksFromAFaceOfItsWeightAndStyle) {
    constexpr CodePoint kEAcute = 0x00E9;
    for (const int weight : {kBoldWeight, kNormalWeight}) {
        SCOPED_TRACE(weight);
        // NanumMyeongjo has no é; the desktop would draw it without serifs.
        const GlyphStyle style = StyleIn("NanumMyeongjo", weight);
        const platform::FontResolution converted = Resolved(style.faceName, style);
        {
            const OwnedFont font(CreateGlyphFont(style.faceName, style));
            ASSERT_NE(platform::FamilyDrawing(font.get(), kEAcute), "NanumMyeongjo");
            ASSERT_EQ(LetterStyleOf(
                          Resolved(platform::Utf8ToCp949(platform::FallbackFamilyFor(font.get(), kEAcute)).value_or(""),
                                   style)),
                      LetterStyle::Sans);
        }
        const auto choice = ChosenFallbackFaces(style, {}).For(kEAcute);
        ASSERT_TRUE(choice);
        const platform::FontResolution fallback = Resolved(choice->faceName, style);
        EXPECT_EQ(fallback.family, choice->family);
        EXPECT_EQ(LetterStyleOf(fallback), LetterStyle::Serif) << choice->family;
        EXPECT_EQ(fallback.emboldened, converted.emboldened) << choice->family;
        EXPECT_LE(std::abs(fallback.weightClass - converted.weightClass), 100) << choice->family;
        const OwnedFont font(CreateGlyphFont(choice->faceName, style));
        EXPECT_EQ(platform::FamilyDrawing(font.get(), kEAcute), choice->family);
    }

    // What is not a Latin letter is the desktop's to draw.
    EXPECT_FALSE(ChosenFallbackFaces(StyleIn("NanumMyeongjo"), {}).For(0x3042));
    // The desktop's own face for NanumSquare's é is a bold sans already.
    EXPECT_FALSE(ChosenFallbackFaces(StyleIn("NanumSquare"), {}).For(kEAcute));
    // The faces the user chose come first, whatever they look like.
    const auto chosen = ChosenFallbackFaces(StyleIn("NanumMyeongjo"), {"NanumGothic"}).For(kEAcute);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->family, "NanumGothic");
}

}  // namespace
}  // namespace typoran
