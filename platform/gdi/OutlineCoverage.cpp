/*
 * Draws a glyph's outline, enlarged by a whole factor and without hinting, into a grey coverage
 * bitmap with one byte a pixel. GetCellOutline resolves a font handle and code point to a sized
 * face and a glyph. RenderOutlineCoverage then scales, styles and rasterises that glyph in the
 * face's slot, and CopyCoverage takes the pixels out of the slot, which the next glyph load
 * overwrites. The face must already have its size set, since the scaling is read from its metrics.
 */
#include "platform/gdi/OutlineCoverage.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/CellMetrics.h"
#include "platform/gdi/CharacterFaces.h"
#include "platform/gdi/GdiObjects.h"

namespace typoran::platform {

bool RenderOutlineCoverage(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style, int scale,
                           CoverageBitmap& out) {
    FT_Face ft = face.face();
    if (!face.scalable() || scale < 1 || scale > 16) return false;
    // In font units, then scaled here: the outline exactly as designed,
    // without the rounding to a 64th of a pixel at the small size.
    if (FT_Load_Glyph(ft, glyphIndex, FT_LOAD_NO_SCALE) != 0) return false;
    const FT_GlyphSlot slot = ft->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    const FT_Size_Metrics& size = ft->size->metrics;
    // FreeType's scales are 16.16 factors from font units to 64ths of a pixel, so the matrix does
    // the whole conversion: at 16 pixels per 1000 units, 1000 units become 1024, and 8192 (128
    // pixels) at scale 8.
    FT_Matrix scaling{size.x_scale * scale, 0, 0, size.y_scale * scale};
    FT_Outline_Transform(&slot->outline, &scaling);
    if (style.embolden) {
        // The growth GlyphRendering gives at the small size, scaled.
        FT_Outline_Embolden(&slot->outline, EmboldeningGrowth(ft) * scale);
    }
    // Slanting follows emboldening, so the growth is applied to the upright outline.
    if (style.slanted) FT_Outline_Transform(&slot->outline, &style.slant);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    return CopyCoverage(*slot, out);
}

// Rows are stored top first and without padding, whatever the pitch; a bitmap of no pixels leaves
// the coverage empty and still succeeds.
bool CopyCoverage(const FT_GlyphSlotRec& slot, CoverageBitmap& out) {
    const FT_Bitmap& bitmap = slot.bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    out.left = slot.bitmap_left;
    out.top = slot.bitmap_top;
    out.coverage.resize(std::size_t(out.width) * std::size_t(out.rows));
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    // At least 2, so that the division by grays - 1 below is never by zero.
    const int grays = std::max(2, int(bitmap.num_grays));
    for (int y = 0; y < out.rows; ++y) {
        // With 5 rows and a negative pitch, row 0 is read from memory row 4.
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : out.rows - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        std::uint8_t* to = out.coverage.data() + std::ptrdiff_t(y) * out.width;
        if (grays == 256)
            std::copy(row, row + out.width, to);
        else
            for (int x = 0; x < out.width; ++x) to[x] = std::uint8_t(row[x] * 255 / (grays - 1));
    }
    return true;
}

std::optional<CellOutline> GetCellOutline(HFONT font, char32_t codePoint, int scale, int pixelSize) {
    const auto object = LiveObject<FontObject>(font);
    if (!object) return std::nullopt;
    const FontMatch* match = object->Match();
    if (match == nullptr) return std::nullopt;
    BeginDrawingOnThisThread();
    ThreadFace* primary = FaceOnThisThread(*match->primary().file);
    if (primary == nullptr) return std::nullopt;
    const int height = object->logicalFont().lfHeight;
    // The cell and its baseline are the primary face's, as TextOut draws.
    const auto cell = SizeForHeight(*primary, height, pixelSize);
    if (!cell) return std::nullopt;
    const auto face = FaceFor(*match, codePoint);
    // Index 0 is the font's missing-glyph shape, not an outline of this character.
    if (!face || face->glyphIndex == 0) return std::nullopt;
    // A fallback face needs its own size set; the primary got its size above.
    if (face->face != primary && !SizeForHeight(*face->face, height, pixelSize)) return std::nullopt;
    CellOutline outline;
    if (!RenderOutlineCoverage(*face->face, face->glyphIndex, face->choice->style, scale, outline.glyph))
        return std::nullopt;
    // Brought to the enlarged bitmap's pixels: an ascent of 13 at scale 8 is 104.
    outline.ascent = cell->ascent * scale;
    return outline;
}

}  // namespace typoran::platform
