#pragma once
// How the characters of a conversion are rendered: the platform's choices
// (hinting, threshold, embedded strikes, em), and above them kvfont's
// legible rendering (glyphs/LegibleGlyph.h), which chooses each one-bit
// cell among several renderings. Left as they are, they draw exactly as
// the dialog's job does.

#include "glyphs/KeptPart.h"
#include "platform/gdi/RenderingChoices.h"

namespace typoran {

struct ConversionRendering : platform::RenderingChoices {
    // true: each glyph of a scalable face is drawn as the one-bit cell,
    // among several renderings, that best keeps its outline's separate
    // strokes and counters and its weight; the choices above give the first
    // of them. Glyphs without an outline are drawn as the choices say.
    bool legible = false;
    // With `legible`: the part of each character's cell that is kept (the
    // glyph and its outline are judged by what lies inside); empty: all.
    KeptPart kept{};
    // With `legible`: the whole pixels every glyph is moved up before it is
    // fitted into the cell's rows (VerticalFit.h), the same for every glyph
    // of the conversion so that they keep one line (LegibleLift.h); a glyph
    // that still reaches beyond the rows is moved on by what it needs.
    int lift = 0;

    friend bool operator==(const ConversionRendering&, const ConversionRendering&) = default;
};

}  // namespace typoran
