#pragma once
// What the rasterizer does for the whole conversion list, written directly
// against FreeType: one face, the same size rule (the cell height is the
// font's win ascent plus descent), monochrome with hinting, each glyph
// copied into its cell and its width measured from the rightmost ink
// column. The floor of what a conversion can cost, for the benchmarks.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "generation/ConversionRepertoire.h"
#include "generation/ConvertedGlyphs.h"

namespace typoran::bench {

class BareFreeTypeLoop {
public:
    // Opens face 0 of `fontFile` at a cell of `cellHeight` pixels; ok()
    // tells whether it could.
    BareFreeTypeLoop(const char* fontFile, int cellHeight) {
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, fontFile, 0, &face_) != 0) return;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        const double cellUnits = os2 ? os2->usWinAscent + os2->usWinDescent : face_->ascender - face_->descender;
        const double scale = cellHeight / cellUnits;
        FT_Set_Char_Size(face_, 0, FT_F26Dot6(cellHeight * face_->units_per_EM / cellUnits * 64 + 0.5), 72, 72);
        baseline_ = int((os2 ? os2->usWinAscent : face_->ascender) * scale + 0.5);
    }
    ~BareFreeTypeLoop() {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    BareFreeTypeLoop(const BareFreeTypeLoop&) = delete;
    BareFreeTypeLoop& operator=(const BareFreeTypeLoop&) = delete;

    bool ok() const { return face_ != nullptr; }

    // Renders every entry into its slot of `glyphs` and its width.
    void Run(GlyphBuffer& glyphs, RenderedWidths& widths) const {
        for (int k = 0; k < kConvertedEntryCount; ++k) RenderEntry(k, glyphs, widths);
    }

    // Renders the entry at `k` into its slot of `glyphs` and its width.
    void RenderEntry(int k, GlyphBuffer& glyphs, RenderedWidths& widths) const {
        const RepertoireEntry entry = ConversionRepertoire(k);
        FT_Load_Char(face_, entry.codePoint, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        GlyphCell& cell = glyphs.slots[std::size_t(k)];
        cell = GlyphCell();
        int rightmost = -1;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x) {
                const int column = slot->bitmap_left + int(x);
                const int row = baseline_ - slot->bitmap_top + int(y);
                if (((bitmap.buffer[int(y) * bitmap.pitch + int(x / 8)] >> (7 - x % 8)) & 1) == 0) continue;
                if (row < 0 || row >= kGlyphSize || column < 0 || column > kGlyphSize) continue;
                if (column > rightmost) rightmost = column;
                if (column < kGlyphSize) cell.SetPixel(column, row, true);
            }
        if (rightmost >= 0)
            WidthDestination(widths, k) = std::uint8_t(rightmost + (entry.range == ConvertedRange::Hangul ? 1 : 2));
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    int baseline_ = 0;
};

}  // namespace typoran::bench
