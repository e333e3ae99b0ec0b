#pragma once
// The outline reference of a character (glyphs/OutlineReference.h) as a
// font draws it in its cell, rendered through the platform.

#include <optional>

#include "fontimage/FontImageLayout.h"
#include "glyphs/OutlineReference.h"
#include "platform/gdi/Gdi.h"

namespace typoran {

// The outline of `codePoint` in `font` at kReferenceScale times the size a
// cell of the font is drawn at, from the face that draws the character (the
// font's own or its fallback), with an em of `pixelSize` pixels (0: the
// cell-height rule). nullopt when the handle is not a live font, no face
// has the character, or the face has no outline for it.
std::optional<CellOutline> OutlineInCell(HFONT font, CodePoint codePoint, int pixelSize);

}  // namespace typoran
