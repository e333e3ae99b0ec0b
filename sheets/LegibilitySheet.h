#pragma once
// The picture that `kvfont check` draws of the glyphs that lost most
// against their outline: each cell enlarged beside its outline reference
// at the same size, under a label.

#include <span>
#include <string>

#include "fontimage/FontImage.h"
#include "glyphs/OutlineReference.h"
#include "io/Failure.h"
#include "io/PngImage.h"

namespace typoran {

struct LegibilityExhibit {
    std::string label;  // one line of printable ASCII
    GlyphCell cell;
    // The outline at 8 times (the part inside the cell is drawn), or empty
    // coverage for none (against a bitmap font): then `bitmap` is drawn in
    // its place.
    ReferenceCell reference;
    // Cell pixels right and down that the outline is drawn moved by: where
    // the measure laid it on the cell.
    int shiftX = 0, shiftY = 0;
    GlyphCell bitmap;
};

// Draws the exhibits in rows of four pairs: the label (in `labelFont`,
// one pixel a font pixel), then the cell with each font pixel 8 x 8
// pixels and a faint grid, and beside it the reference, its coverage as
// grey, the pixels that are ink by the measure's rule darker. Fails when
// the canvas would be too large.
Expected<RgbCanvas> DrawLegibilitySheet(const FontImage& labelFont, std::span<const LegibilityExhibit> exhibits);

}  // namespace typoran
