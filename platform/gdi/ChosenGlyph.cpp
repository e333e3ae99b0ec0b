/*
 * Renders one glyph as a one-bit picture settled by a GlyphCellChooser and returns it as a
 * monochrome FreeType bitmap with its position and advance. The chooser is handed a port through
 * which it can ask for the glyph as the rendering choices draw it, as grey coverage or as scaled
 * outline coverage, squeezed vertically or not. The picture is then packed into storage kept per
 * thread, so a result holds only until the next call on that thread.
 */
#include "platform/gdi/ChosenGlyph.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/gdi/OutlineCoverage.h"

namespace typoran::platform {

namespace {

// The one-bit picture of a monochrome FreeType bitmap.
void CopyMonochrome(const RenderedGlyph& glyph, OneBitBitmap& out) {
    const FT_Bitmap& bitmap = *glyph.bitmap;
    out.left = glyph.left;
    out.top = glyph.top;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    out.ink.assign(std::size_t(out.width) * std::size_t(out.rows), 0);
    const std::ptrdiff_t stride = std::abs(std::ptrdiff_t(bitmap.pitch));
    for (int y = 0; y < out.rows; ++y) {
        // A negative pitch means the bottom row comes first in memory: with 3 rows, picture row 0
        // is then read from memory row 2.
        const std::ptrdiff_t memoryRow = bitmap.pitch >= 0 ? y : out.rows - 1 - y;
        const unsigned char* row = bitmap.buffer + memoryRow * stride;
        for (int x = 0; x < out.width; ++x)
            out.ink[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

// The renderings of one glyph of a face at its cell's size.
class FaceGlyphPort final : public GlyphPort {
public:
    FaceGlyphPort(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style, const RenderingChoices& choices)
        : face_(face), glyphIndex_(glyphIndex), style_(style), choices_(choices), drawn_(style) {}

    bool AsChosen(OneBitBitmap& out) override {
        const auto glyph = RenderGlyph(face_, glyphIndex_, drawn_, choices_);
        if (!glyph) return false;
        // Squeezed, it is drawn from the outline even where the choices
        // would take a strike, whose advance may differ.
        if (!squeezed_) advance_ = glyph->advance;
        CopyMonochrome(*glyph, out);
        return true;
    }

    // Loads the glyph afresh each time, since rendering turns the slot's outline into a bitmap.
    // `right` and `up` are in 26.6 units: 32 shifts by half a pixel.
    bool Coverage(Hinting hinting, int right, int up, CoverageBitmap& out) override {
        FT_Face ft = face_.face();
        FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;
        if (hinting == Hinting::Light) flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
        if (hinting == Hinting::Auto) flags |= FT_LOAD_FORCE_AUTOHINT;
        if (hinting == Hinting::None) flags |= FT_LOAD_NO_HINTING;
        if (FT_Load_Glyph(ft, glyphIndex_, flags) != 0) return false;
        const FT_GlyphSlot slot = ft->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        if (drawn_.embolden) FT_Outline_Embolden(&slot->outline, EmboldeningGrowth(ft));
        if (drawn_.slanted) FT_Outline_Transform(&slot->outline, &drawn_.slant);
        // Shifted after the slant and squeeze, so that neither of them alters the distance.
        FT_Outline_Translate(&slot->outline, right, up);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
        if (slot->bitmap.num_grays != 256) return false;
        return CopyCoverage(*slot, out);
    }

    bool Outline(int scale, CoverageBitmap& out) override {
        return RenderOutlineCoverage(face_, glyphIndex_, drawn_, scale, out);
    }

    // The squeeze is one more transform after the slant, so it rides on the
    // slant's matrix: every rendering applies that last, after the hinting
    // and the bold, and a synthesised glyph is never taken from a strike.
    void ScaleVertically(double scale) override {
        // Starting from the style again keeps calls from compounding: 0.5 after 0.8 gives 0.5, not
        // 0.4.
        drawn_ = style_;
        squeezed_ = scale != 1;
        if (!squeezed_) return;
        // In 16.16 fixed point a scale of 0.75 becomes 0xC000. Only y is scaled, so the baseline
        // at y = 0 stays put.
        FT_Matrix squeeze{0x10000, 0, 0, FT_Fixed(std::lround(scale * 0x10000))};
        // The product replaces the slant matrix, with the slant applied first. That matrix is used
        // even when the style is not slanted, so it must then hold the identity.
        FT_Matrix_Multiply(&squeeze, &drawn_.slant);
        drawn_.slanted = true;
    }

    // The advance as the choices draw the glyph.
    std::optional<int> Advance() {
        // Renders in the unsqueezed style when no unsqueezed AsChosen has left an advance; a
        // failure is not remembered, so the next call tries again.
        if (!advance_)
            if (const auto glyph = RenderGlyph(face_, glyphIndex_, style_, choices_)) advance_ = glyph->advance;
        return advance_;
    }

private:
    ThreadFace& face_;
    FT_UInt glyphIndex_;
    const GlyphStyle& style_;
    const RenderingChoices& choices_;
    GlyphStyle drawn_;  // the style, squeezed when asked to
    bool squeezed_ = false;
    std::optional<int> advance_;
};

// The calling thread's monochrome bitmap of the chosen picture.
struct ChosenBitmap {
    OneBitBitmap picture;
    // Its buffer points into `bits`, so it has to be set again whenever `bits` is refilled.
    FT_Bitmap bitmap{};
    std::vector<unsigned char> bits;
};

ChosenBitmap& ChosenOnThisThread() {
    thread_local ChosenBitmap chosen;
    return chosen;
}

const FT_Bitmap* Pack(ChosenBitmap& chosen) {
    const OneBitBitmap& picture = chosen.picture;
    // Rows are padded to whole bytes: 10 pixels take 2, and x = 10 sets 0x20 in the second.
    const int pitch = (picture.width + 7) / 8;
    chosen.bits.assign(std::size_t(pitch) * std::size_t(picture.rows), 0);
    for (int y = 0; y < picture.rows; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.ink[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)] != 0)
                chosen.bits[std::size_t(y) * std::size_t(pitch) + std::size_t(x >> 3)] |=
                    static_cast<unsigned char>(0x80u >> (x & 7));
    chosen.bitmap = FT_Bitmap{};
    chosen.bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    chosen.bitmap.num_grays = 2;
    chosen.bitmap.rows = unsigned(picture.rows);
    chosen.bitmap.width = unsigned(picture.width);
    chosen.bitmap.pitch = pitch;
    chosen.bitmap.buffer = chosen.bits.empty() ? nullptr : chosen.bits.data();
    return &chosen.bitmap;
}

}  // namespace

std::optional<RenderedGlyph> RenderChosenGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                               const RenderingChoices& choices, GlyphCellChooser& chooser, int ascent) {
    FaceGlyphPort port(face, glyphIndex, style, choices);
    ChosenBitmap& chosen = ChosenOnThisThread();
    if (!chooser.Choose(port, ascent, chosen.picture)) return std::nullopt;
    // Asked for after the choice, so that an advance already left by AsChosen saves another
    // rendering.
    const auto advance = port.Advance();
    if (!advance) return std::nullopt;
    return RenderedGlyph{Pack(chosen), chosen.picture.left, chosen.picture.top, *advance};
}

}  // namespace typoran::platform
