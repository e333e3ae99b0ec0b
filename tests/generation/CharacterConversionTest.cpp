// Characters converted by workers that each keep one surface and a font
// per face for all their characters: each must come out as when it is
// converted alone, with a font made for it on a fresh surface.

#include "generation/CharacterConversion.h"

#include <gtest/gtest.h>

#include <iterator>
#include <span>
#include <vector>

namespace typoran {
namespace {

// Characters the code page has and has not (drawn through the code-page
// and the wide-character text output), two NanumGothic lacks (丂 and ã,
// drawn by a fallback face) and one no face has (ก, the missing-glyph box),
// each in the conversion's face and in two others.
constexpr CodePoint kCharacters[] = {0xAC00 /* 가 */, 'A',   0x3042 /* あ */, 0x4E02 /* 丂 */, 0x00E3 /* ã */,
                                     0x00E9 /* é */,  0x0E01 /* ก */};
constexpr const char* kFaces[] = {"", "NanumMyeongjo", "Noto Sans CJK KR"};
// In the conversion's face.
constexpr std::size_t kHangul = 0, kFallbackDrawn = 3 * std::size(kFaces), kBox = 6 * std::size(kFaces);

std::vector<CharacterToDraw> Requests() {
    std::vector<CharacterToDraw> requests;
    // More than a few chunks, so that each worker changes faces within its
    // chunks and draws the same character after others.
    for (int round = 0; round < 8; ++round)
        for (const CodePoint cp : kCharacters)
            for (const char* face : kFaces) {
                requests.push_back(CharacterOf(cp));
                requests.back().faceName = face;
            }
    return requests;
}

TEST(CharacterConversion, EachCharacterComesOutAsWhenConvertedAlone) {
    const std::vector<CharacterToDraw> requests = Requests();
    // A shift that pushes ink out of the cell and the measuring area shows
    // anything left over from the character before.
    for (const POINT shift : {POINT{0, 0}, POINT{-6, 5}}) {
        GlyphStyle style;
        style.faceName = "NanumGothic";
        style.shift = shift;
        ConversionRun run;
        std::vector<DrawnGlyph> alone;
        for (const CharacterToDraw& request : requests)
            alone.push_back(ConvertCharacters(style, std::span(&request, 1), run).glyphs.front());
        // The faces draw differently, and a fallback face draws what the
        // conversion's face lacks.
        ASSERT_NE(alone[kHangul].cell, alone[kHangul + 1].cell);
        ASSERT_NE(alone[kFallbackDrawn].cell, alone[kBox].cell);

        for (const int workers : {1, 3}) {
            SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y << "; " << workers << " workers");
            run.workers = workers;
            const std::vector<DrawnGlyph> together = ConvertCharacters(style, requests, run).glyphs;
            ASSERT_EQ(together.size(), requests.size());
            for (std::size_t i = 0; i < requests.size(); ++i) {
                EXPECT_EQ(together[i].cell, alone[i].cell) << "request " << i;
                EXPECT_EQ(together[i].rightmostInkColumn, alone[i].rightmostInkColumn) << "request " << i;
            }
        }
    }
}

}  // namespace
}  // namespace typoran
