#pragma once
// The code points that no face should draw: those Unicode leaves
// unassigned, the controls and the noncharacters. A face that lacks one
// would have it drawn as a fallback face's picture of it (a box of hex
// digits, a control picture wider than the cell) or as its own
// missing-glyph box, and neither is a character of the font.

#include <array>
#include <cstdint>

#include "fontimage/FontImageLayout.h"

namespace typoran {

// The table, one bit per code point (bit cp % 64 of word cp / 64), written
// at build time from the system's Unicode character database (ICU).
extern const std::array<std::uint64_t, 1024> kUndrawnCodePointWords;

// Whether `cp` is unassigned, a control (Cc) or a noncharacter. A
// surrogate is none of these.
inline bool NoFaceShouldDraw(CodePoint cp) { return (kUndrawnCodePointWords[cp / 64] >> (cp % 64)) & 1u; }

}  // namespace typoran
