// Whole conversions of a real font, checked against FreeType drawing the
// same characters directly.

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <memory>

#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"

namespace typoran {
namespace {

struct Converted {
    std::unique_ptr<GlyphBuffer> glyphs = std::make_unique<GlyphBuffer>();
    std::unique_ptr<RenderedWidths> widths = std::make_unique<RenderedWidths>();
};

Converted Convert(const char* face, int sizeIndex, int weightIndex, int workers) {
    auto strings = std::make_unique<CharStringTable>();
    BuildCharStringTable(*strings);
    Converted result;
    ConvertRepertoire(BatchConversion{face, sizeIndex, weightIndex, workers}, *strings, *result.glyphs,
                      *result.widths);
    return result;
}

// NanumGothic drawn by FreeType itself: the cell height is the font's win
// ascent plus descent, the baseline at the scaled ascent, monochrome with
// hinting, each glyph at column 0 of a 25-column area.
class IndependentRendering {
public:
    IndependentRendering(const char* file, int cellHeight) {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, file, 0, &face_) != 0) return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const double cell = os2->usWinAscent + os2->usWinDescent;
        FT_Set_Char_Size(face_, 0, std::lround(cellHeight * face_->units_per_EM / cell * 64), 72, 72);
        baseline_ = int(std::lround(os2->usWinAscent * cellHeight / cell));
    }
    ~IndependentRendering() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return face_ != nullptr; }

    // The cell, and the rightmost ink column of the 25-column area (-1: none).
    std::pair<GlyphCell, int> Render(CodePoint cp) const {
        FT_Load_Char(face_, cp, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        GlyphCell cell;
        int rightmost = -1;
        for (int y = 0; y < int(bitmap.rows); ++y)
            for (int x = 0; x < int(bitmap.width); ++x) {
                if (!((bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1)) continue;
                const int column = face_->glyph->bitmap_left + x, row = baseline_ - face_->glyph->bitmap_top + y;
                if (row < 0 || row >= kGlyphSize || column < 0 || column > kGlyphSize) continue;
                rightmost = std::max(rightmost, column);
                if (column < kGlyphSize) cell.SetPixel(column, row, true);
            }
        return {cell, rightmost};
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int baseline_ = 0;
};

TEST(Conversion, NanumGothicGivesWhatFreeTypeDrawsForIt) {
    const IndependentRendering reference("/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", 24);
    ASSERT_TRUE(reference.ok()) << "fonts-nanum is not installed";
    const Converted converted = Convert("NanumGothic", 3, 1, 2);
    int mismatches = 0;
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const auto [cell, rightmost] = reference.Render(ConversionRepertoire(k).codePoint);
        const int extra = ConversionRepertoire(k).range == ConvertedRange::Hangul ? 1 : 2;
        const bool same = cell == converted.glyphs->slots[std::size_t(k)] &&
                          WidthDestination(*converted.widths, k) == rightmost + extra;
        if (!same && ++mismatches <= 5) ADD_FAILURE() << "entry " << k << " differs from FreeType's own drawing";
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(Conversion, TheSmallestCellLeavesTheBottomRowsEmpty) {
    const Converted converted = Convert("NanumGothic", 0, 1, 4);
    for (int k = 0; k < kConvertedEntryCount; ++k)
        for (int row = 21; row < kGlyphSize; ++row)
            for (int column = 0; column < kGlyphSize; ++column)
                ASSERT_FALSE(converted.glyphs->slots[std::size_t(k)].Pixel(column, row))
                    << "entry " << k << " has ink below its 21-pixel cell";
}

TEST(Conversion, WorkersDoNotChangeTheResult) {
    const Converted one = Convert("Noto Sans CJK KR", 5, 0, 1);
    const Converted three = Convert("Noto Sans CJK KR", 5, 0, 3);
    EXPECT_TRUE(std::memcmp(one.glyphs.get(), three.glyphs.get(), sizeof(GlyphBuffer)) == 0);
    EXPECT_TRUE(std::memcmp(one.widths.get(), three.widths.get(), sizeof(RenderedWidths)) == 0);
}

}  // namespace
}  // namespace typoran
