#pragma once
// Every converted glyph of a font image judged by the legibility measure
// (glyphs/Legibility.h): against the outline of a face, or, for a face of
// bitmap strikes (a hand-drawn bitmap font), against its own cells
// (glyphs/BitmapFontAgreement.h).

#include <optional>
#include <span>
#include <vector>

#include "fontimage/FontImage.h"
#include "generation/GlyphStyle.h"
#include "glyphs/BitmapFontAgreement.h"
#include "glyphs/Legibility.h"
#include "glyphs/StructureMatch.h"

namespace typoran {

struct CheckedGlyph {
    CodePoint codePoint = 0;
    // Whether the face has the character, so that it was judged.
    bool judged = false;
    // Against a bitmap font, `reference` is its cell's topology and
    // `inkRatio` the cell's ink over the bitmap font's.
    GlyphLegibility legibility;
    // The cell's pieces and holes matched with the outline's (or the
    // bitmap font cell's, at the shift that fits the font).
    StructureMatch structure;
};

// How far a glyph is from its reference, the worst first: its parts split,
// merged or lost, then how far its ink is from the reference's.
double Badness(const CheckedGlyph& glyph);

struct LegibilityCheck {
    bool againstBitmaps = false;       // the face draws from bitmap strikes
    std::vector<CheckedGlyph> glyphs;  // one a code point judged, in its order
    BitmapAgreement agreement;         // the judged cells against the bitmap font's; against bitmaps only
    // Against outlines: the shift most judged cells fit at, near which each
    // outline was laid (JudgeCell takes it).
    CellShift commonestShift;
};

// Judges the cells that `image` has for the characters of the conversion
// list against the face, size and weight of `reference` (its rendering
// choices apply to a bitmap font's cells and to the em; an outline is
// always unhinted). Works on `workers` threads (at least 1). Against a
// bitmap font, only the characters it draws itself are judged.
LegibilityCheck CheckLegibility(const FontImage& image, const GlyphStyle& reference, int workers);

// The same for the cells of `codePoints`, in their order (a make's
// converted code points, beyond the conversion list).
LegibilityCheck CheckLegibilityOf(const FontImage& image, const GlyphStyle& reference,
                                  std::span<const CodePoint> codePoints, int workers);

// One cell of `codePoint` judged as CheckLegibility judges it against an
// outline, laid near `commonest` (LegibilityCheck::commonestShift of the
// image it belongs to), so that a glyph edited by hand is judged where the
// rest of its font was. Not judged (`judged` false) when the face has no
// outline with ink for it or draws from bitmap strikes.
CheckedGlyph JudgeCell(const GlyphCell& cell, const GlyphStyle& reference, CodePoint codePoint, CellShift commonest);

// The outline reference of `codePoint` for the face, size and weight of
// `reference`, the whole outline (PlaceWholeOutline); nullopt when the face
// has no outline for it.
std::optional<ReferenceCell> OutlineReferenceOf(const GlyphStyle& reference, CodePoint codePoint);

}  // namespace typoran
