#pragma once
// The code points that no face should draw: those Unicode leaves
// unassigned, the controls and the noncharacters. A face that lacks one
// would have it drawn as a fallback face's picture of it (a box of hex
// digits, a control picture wider than the cell) or as its own
// missing-glyph box, and neither is a character of the font.

#include "fontimage/FontImageLayout.h"

namespace typoran {

// Whether `cp` is unassigned, a control (Cc) or a noncharacter, by the
// system's Unicode character database (ICU). A surrogate is none of these.
bool NoFaceShouldDraw(CodePoint cp);

}  // namespace typoran
