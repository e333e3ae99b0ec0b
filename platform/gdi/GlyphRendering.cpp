#include "platform/gdi/GlyphRendering.h"

#include FT_OUTLINE_H

#include <algorithm>

namespace typoran::platform {

namespace {

// Loads the glyph hinted for monochrome output. Embedded bitmap strikes are
// allowed, but only one-bit ones, and none when the glyph is to be
// synthesised: emboldening and slanting work on outlines.
bool Load(FT_Face face, FT_UInt glyphIndex, bool synthesised, bool scalable) {
    const FT_Int32 mono = FT_LOAD_TARGET_MONO;
    if (synthesised && scalable) return FT_Load_Glyph(face, glyphIndex, mono | FT_LOAD_NO_BITMAP) == 0;
    if (FT_Load_Glyph(face, glyphIndex, mono) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && scalable)
        return FT_Load_Glyph(face, glyphIndex, mono | FT_LOAD_NO_BITMAP) == 0;
    return true;
}

}  // namespace

std::optional<RenderedGlyph> RenderGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style) {
    FT_Face ft = face.face();
    if (!Load(ft, glyphIndex, style.embolden || style.slanted, face.scalable())) return std::nullopt;
    const FT_GlyphSlot slot = ft->glyph;

    FT_Pos growth = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (style.embolden) {
            // A 24th of the em, as thick as a regular stem grows in a bold
            // face; at least a quarter of a pixel so that small sizes show it.
            growth = std::max<FT_Pos>(FT_MulFix(ft->units_per_EM, ft->size->metrics.y_scale) / 24, 16);
            FT_Outline_Embolden(&slot->outline, growth);
        }
        if (style.slanted) FT_Outline_Transform(&slot->outline, &style.slant);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return std::nullopt;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) return std::nullopt;

    return RenderedGlyph{&slot->bitmap, slot->bitmap_left, slot->bitmap_top, int((slot->advance.x + growth + 32) >> 6)};
}

}  // namespace typoran::platform
