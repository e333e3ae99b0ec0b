#pragma once
// A font image as a BDF font, for the bitmap-font editors and X11 tools:
// one strike of 24 pixels (ascent 21, descent 3: the baseline under row
// 20, where the base font's letters stand), each glyph cell as a character
// whose ENCODING is its code point (charset ISO10646-1), its bitmap the
// ink's bounding box placed where the ink lies in the cell (an empty box
// for a blank cell), its DWIDTH the cell's advance width. A reader that
// puts the baseline at the cell's top plus the ascent gets every cell back
// pixel for pixel, and every width.

#include <span>
#include <string>
#include <string_view>

#include "codepoints/CodePointRange.h"
#include "fontimage/FontImage.h"

namespace typoran {

inline constexpr int kBdfAscent = 21;
inline constexpr int kBdfDescent = kGlyphSize - kBdfAscent;

struct BdfFont {
    std::string text;        // the whole BDF file
    std::size_t glyphs = 0;  // characters in it
};

// The cells of `font` in `ranges` (every code point when empty) as a BDF
// font named `family`: those with ink, and the blank ones but those of the
// code points no face should draw (NoFaceShouldDraw); surrogates, which are
// no characters, never. The family's characters other than letters,
// digits, blanks and ()._+ are left out of the name (an empty name becomes
// "Typoran"). A pure function.
BdfFont MakeBdfFont(const FontImage& font, std::span<const CodePointRange> ranges, std::string_view family);

}  // namespace typoran
