#include "platform/gdi/GlyphRendering.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <vector>

#include "platform/gdi/MonochromeBitmap.h"

namespace typoran::platform {

namespace {

// The load flags of the hinting chosen. Monochrome output hints for the
// monochrome target, as the desktop does; anti-aliased output for the
// normal one. Light is the autohinter's own light mode whatever the output.
FT_Int32 HintingFlags(const RenderingChoices& choices) {
    const FT_Int32 target = choices.threshold > 0 ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
    switch (choices.hinting) {
        case Hinting::Native:
            return target;
        case Hinting::Auto:
            return target | FT_LOAD_FORCE_AUTOHINT;
        case Hinting::Light:
            return FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
        case Hinting::None:
            return target | FT_LOAD_NO_HINTING;
    }
    return target;
}

// Whether loading can render the glyph as well: only when nothing changes
// the outline in between and the hinting target is the output's own mode
// (light hinting targets anti-aliasing whatever the output). The same
// bitmap, without measuring the outline once more for a separate render.
bool RendersOnLoad(bool synthesised, const RenderingChoices& choices) {
    return !synthesised && choices.threshold == 0 && choices.hinting != Hinting::Light;
}

// Loads the glyph hinted as chosen. Embedded bitmap strikes are allowed,
// but only one-bit ones, none when the glyph is to be synthesised
// (emboldening and slanting work on outlines) and none when the choices
// refuse them; a face of strikes only has nothing else to draw.
bool Load(FT_Face face, FT_UInt glyphIndex, bool synthesised, bool scalable, const RenderingChoices& choices) {
    const FT_Int32 flags = HintingFlags(choices) | (RendersOnLoad(synthesised, choices) ? FT_LOAD_RENDER : 0);
    if (scalable && (synthesised || !choices.embeddedBitmaps))
        return FT_Load_Glyph(face, glyphIndex, flags | FT_LOAD_NO_BITMAP) == 0;
    if (FT_Load_Glyph(face, glyphIndex, flags) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP && slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && scalable)
        return FT_Load_Glyph(face, glyphIndex, flags | FT_LOAD_NO_BITMAP) == 0;
    return true;
}

// The calling thread's monochrome copy of a glyph rendered anti-aliased.
struct ThresholdedGlyph {
    FT_Bitmap bitmap{};
    std::vector<unsigned char> bits;
};

ThresholdedGlyph& ThresholdedOnThisThread() {
    thread_local ThresholdedGlyph glyph;
    return glyph;
}

}  // namespace

FT_Pos EmboldeningGrowth(FT_Face face) {
    // As thick as a regular stem grows in a bold face; at least a quarter
    // of a pixel so that small sizes show it.
    return std::max<FT_Pos>(FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24, 16);
}

std::optional<RenderedGlyph> RenderGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                         const RenderingChoices& choices) {
    FT_Face ft = face.face();
    if (!Load(ft, glyphIndex, style.embolden || style.slanted, face.scalable(), choices)) return std::nullopt;
    const FT_GlyphSlot slot = ft->glyph;

    FT_Pos growth = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (style.embolden) {
            growth = EmboldeningGrowth(ft);
            FT_Outline_Embolden(&slot->outline, growth);
        }
        if (style.slanted) FT_Outline_Transform(&slot->outline, &style.slant);
    }
    const FT_Render_Mode mode = choices.threshold > 0 ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, mode) != 0) return std::nullopt;

    const FT_Bitmap* bitmap = &slot->bitmap;
    if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && choices.threshold > 0) {
        ThresholdedGlyph& thresholded = ThresholdedOnThisThread();
        thresholded.bitmap = ThresholdGreyBitmap(slot->bitmap, choices.threshold, thresholded.bits);
        bitmap = &thresholded.bitmap;
    }
    if (bitmap->pixel_mode != FT_PIXEL_MODE_MONO) return std::nullopt;

    return RenderedGlyph{bitmap, slot->bitmap_left, slot->bitmap_top, int((slot->advance.x + growth + 32) >> 6)};
}

}  // namespace typoran::platform
