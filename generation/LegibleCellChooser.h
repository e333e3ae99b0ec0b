#pragma once
// The legible rendering in the text output: the chooser of each glyph's
// one-bit picture (platform/gdi/GlyphPort.h) that hands the glyph's
// renderings to glyphs/'s legible renderer (glyphs/LegibleGlyph.h), each
// first brought into the kept rows of the cell when the outline reaches
// beyond them (glyphs/VerticalFit.h).

#include <optional>

#include "glyphs/Coverage.h"
#include "glyphs/KeptPart.h"
#include "platform/gdi/GlyphPort.h"

namespace typoran {

// Made and used on one drawing thread; it keeps its buffers from glyph to
// glyph.
class LegibleCellChooser final : public platform::GlyphCellChooser {
public:
    // `kept`: the part of each character's cell that is kept.
    explicit LegibleCellChooser(const KeptPart& kept) : kept_(kept) {}

    // The legible picture of the glyph; false when the face has no outline
    // for it or cannot render it as the choices ask.
    bool Choose(platform::GlyphPort& port, int ascent, platform::OneBitBitmap& chosen) override;

private:
    // Where the outline reaches beyond the kept rows: squeezes the port's
    // renderings (and outline_ rendered again) when no whole-pixel move
    // brings it inside (glyphs/VerticalFit.h), and gives the pixels to
    // move every rendering down; nullopt when the port cannot render the
    // outline squeezed.
    std::optional<int> FitIntoKeptRows(platform::GlyphPort& port, int ascent);

    KeptPart kept_;
    platform::CoverageBitmap rendered_;  // what the port last rendered
    platform::OneBitBitmap asked_;
    Coverage outline_;
    OneBitPicture askedPicture_;
    OneBitPicture picture_;
};

}  // namespace typoran
