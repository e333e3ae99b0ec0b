// kvfont's rendering choices and shift through the rasterizer: each choice
// draws what FreeType draws with the matching settings, and a shift moves
// the glyph inside its cell, its width measured where it lands.

#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <memory>
#include <vector>

#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"
#include "generation/GlyphRasterizer.h"

namespace typoran {
namespace {

using platform::Hinting;
using platform::RenderingChoices;

// Entries of the conversion list drawn, each found by its index k.
struct Converted {
    std::vector<int> position = std::vector<int>(kConvertedEntryCount, -1);
    DrawnCharacters drawn;
    const GlyphCell& Cell(int k) const { return drawn.glyphs[std::size_t(position[std::size_t(k)])].cell; }
    int Width(int k) const {
        const int rightmost = drawn.glyphs[std::size_t(position[std::size_t(k)])].rightmostInkColumn;
        return rightmost < 0 ? 0 : WidthFromInk(rightmost, ConversionRepertoire(k).codePoint);
    }
};

// Every letter and digit and every 13th syllable: the shapes of both ranges
// at a fraction of the cost of all.
std::vector<int> SampleEntries() {
    std::vector<int> entries;
    for (int k = 0; k < kConvertedEntryCount; ++k)
        if (k >= kUpperSlotFirst || k % 13 == 0) entries.push_back(k);
    return entries;
}

GlyphStyle NanumGothic(int weight) {
    GlyphStyle style;
    style.faceName = "NanumGothic";
    style.weight = weight;
    return style;
}

Converted Convert(const GlyphStyle& style, const std::vector<int>& entries) {
    Converted converted;
    std::vector<CharacterToDraw> characters;
    for (int k : entries) {
        converted.position[std::size_t(k)] = int(characters.size());
        characters.push_back(CharacterOf(ConversionRepertoire(k).codePoint));
    }
    converted.drawn = ConvertCharacters(style, characters, ConversionRun{});
    return converted;
}

// NanumGothic Bold drawn by FreeType itself with the given load flags and
// render mode, and for the normal mode cut at `threshold`: the cell height
// is the win ascent plus descent, the baseline at the scaled ascent, each
// glyph at column 0 of a 25-column area.
class ReferenceRendering {
public:
    ReferenceRendering(FT_Int32 loadFlags, FT_Render_Mode mode, int threshold)
        : loadFlags_(loadFlags), mode_(mode), threshold_(threshold) {
        FT_Init_FreeType(&library_);
        if (FT_New_Face(library_, "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf", 0, &face_) != 0) return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const double cell = os2->usWinAscent + os2->usWinDescent;
        FT_Set_Char_Size(face_, 0, std::lround(kGlyphSize * face_->units_per_EM / cell * 64), 72, 72);
        baseline_ = int(std::lround(os2->usWinAscent * kGlyphSize / cell));
    }
    ~ReferenceRendering() {
        if (face_) FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    bool ok() const { return face_ != nullptr; }

    // The cell, and the rightmost ink column of the 25-column area (-1: none).
    std::pair<GlyphCell, int> Render(CodePoint cp) const {
        FT_Load_Char(face_, cp, loadFlags_);
        FT_Render_Glyph(face_->glyph, mode_);
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        GlyphCell cell;
        int rightmost = -1;
        for (int y = 0; y < int(bitmap.rows); ++y)
            for (int x = 0; x < int(bitmap.width); ++x) {
                const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
                const bool ink =
                    bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] >> (7 - x % 8)) & 1 : row[x] >= threshold_;
                const int column = face_->glyph->bitmap_left + x, cellRow = baseline_ - face_->glyph->bitmap_top + y;
                if (!ink || cellRow < 0 || cellRow >= kGlyphSize || column < 0 || column > kGlyphSize) continue;
                rightmost = std::max(rightmost, column);
                if (column < kGlyphSize) cell.SetPixel(column, cellRow, true);
            }
        return {cell, rightmost};
    }

private:
    FT_Int32 loadFlags_;
    FT_Render_Mode mode_;
    int threshold_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int baseline_ = 0;
};

TEST(RenderingChoices, EachChoiceGivesWhatFreeTypeDrawsWithItsSettings) {
    const struct {
        RenderingChoices choices;
        FT_Int32 loadFlags;
        FT_Render_Mode mode;
    } cases[] = {
        {{Hinting::Native, 0, true}, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO},
        {{Hinting::Auto, 0, true}, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO},
        {{Hinting::Light, 0, true}, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_MONO},
        {{Hinting::None, 0, true}, FT_LOAD_NO_HINTING, FT_RENDER_MODE_MONO},
        {{Hinting::Native, 128, true}, FT_LOAD_TARGET_NORMAL, FT_RENDER_MODE_NORMAL},
        {{Hinting::Auto, 64, true}, FT_LOAD_FORCE_AUTOHINT, FT_RENDER_MODE_NORMAL},
        {{Hinting::Light, 200, false}, FT_LOAD_FORCE_AUTOHINT | FT_LOAD_TARGET_LIGHT, FT_RENDER_MODE_NORMAL},
    };
    const std::vector<int> entries = SampleEntries();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hinting " << int(c.choices.hinting) << ", threshold "
                                        << c.choices.threshold);
        const ReferenceRendering reference(c.loadFlags, c.mode, c.choices.threshold);
        ASSERT_TRUE(reference.ok()) << "fonts-nanum is not installed";
        GlyphStyle style = NanumGothic(kBoldWeight);
        style.rendering = ConversionRendering{c.choices};
        const Converted converted = Convert(style, entries);
        int mismatches = 0;
        for (int k : entries) {
            const auto [cell, rightmost] = reference.Render(ConversionRepertoire(k).codePoint);
            const int width = rightmost < 0 ? 0 : WidthFromInk(rightmost, ConversionRepertoire(k).codePoint);
            if ((cell != converted.Cell(k) || width != converted.Width(k)) && ++mismatches <= 3)
                ADD_FAILURE() << "entry " << k << " differs from FreeType's own drawing";
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// Whether the glyph lies wholly inside its cell: no ink on the cell's
// border and none in the measuring column, so nothing of it was cut off
// and a shift of it can be foreseen from the cell alone.
bool WhollyInside(const Converted& converted, int k) {
    const GlyphCell& cell = converted.Cell(k);
    const int right = cell.RightmostInkColumn();
    return right >= 0 && right < kGlyphSize - 1 && cell.LeftmostInkColumn() > 0 && cell.TopInkRow() > 0 &&
           cell.BottomInkRow() < kGlyphSize - 1 &&
           converted.Width(k) == WidthFromInk(right, ConversionRepertoire(k).codePoint);
}

TEST(GlyphShift, MovesTheGlyphInsideItsCellAndMeasuresItWhereItLands) {
    const std::vector<int> entries = SampleEntries();
    const GlyphStyle unshifted = NanumGothic(kNormalWeight);
    const Converted reference = Convert(unshifted, entries);
    int foreseen = 0;
    for (int k : entries) foreseen += WhollyInside(reference, k);
    ASSERT_GT(foreseen, int(entries.size()) / 2);

    const POINT shifts[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {3, -2}, {-8, 8}, {8, -8}, {8, 8}};
    for (const POINT shift : shifts) {
        SCOPED_TRACE(testing::Message() << "shift " << shift.x << ", " << shift.y);
        GlyphStyle style = unshifted;
        style.shift = shift;
        const Converted shifted = Convert(style, entries);
        int mismatches = 0;
        for (int k : entries) {
            if (!WhollyInside(reference, k)) continue;
            // The glyph moved, cut to the cell; the width from the moved
            // glyph's rightmost ink in the 25 measuring columns.
            GlyphCell moved;
            int rightmost = -1;
            for (int row = 0; row < kGlyphSize; ++row)
                for (int column = 0; column < kGlyphSize; ++column) {
                    if (!reference.Cell(k).Pixel(column, row)) continue;
                    const int x = column + shift.x, y = row + shift.y;
                    if (y < 0 || y >= kGlyphSize || x < 0 || x > kGlyphSize) continue;
                    rightmost = std::max(rightmost, x);
                    if (x < kGlyphSize) moved.SetPixel(x, y, true);
                }
            const int width = rightmost < 0 ? 0 : WidthFromInk(rightmost, ConversionRepertoire(k).codePoint);
            if ((shifted.Cell(k) != moved || shifted.Width(k) != width) && ++mismatches <= 3)
                ADD_FAILURE() << "entry " << k << ": width " << shifted.Width(k) << ", foreseen " << width;
        }
        EXPECT_EQ(mismatches, 0);
    }
}

}  // namespace
}  // namespace typoran
