#pragma once
// How a glyph whose outline reaches above or below the rows of its cell
// that are kept is brought into them for the legible rendering: moved up or
// down by whole pixels, so that the font's hinting stays on the pixel grid,
// and, only when no whole-pixel move is enough (the glyph is taller than
// the rows, or lies across them so that it overhangs both ways), also
// squeezed vertically about the baseline by the least that lets it fit. The
// outline's ink is the outline reference's (OutlineReference.h): a stroke
// of it beyond the rows would be cut off and lost.

#include "glyphs/Coverage.h"
#include "glyphs/KeptPart.h"

namespace typoran {

struct VerticalFit {
    int down = 0;      // whole pixels the glyph is moved down (negative: up)
    double scale = 1;  // the vertical scale about the baseline, 0 < scale <= 1

    bool Squeezed() const { return scale < 1; }
    friend bool operator==(const VerticalFit&, const VerticalFit&) = default;
};

// The fit of `outline` (at kReferenceScale, unhinted, placed from the pen
// on the baseline) into the rows of `kept` (all 24 when empty), the
// baseline `ascent` pixels below the cell's top: no move and no squeeze
// when its ink lies inside them (or it has none); else the least move, and
// the least squeeze that it needs. The squeeze is worked out from the ink
// as it lies, so that the glyph rendered squeezed can come out a fraction
// of a reference pixel beyond; fitting that rendering again gives the rest.
VerticalFit FitOutlineInRows(const Coverage& outline, const KeptPart& kept, int ascent);

}  // namespace typoran
