#pragma once
// A font image as a BDF font, for the bitmap-font editors and X11 tools:
// one strike of 24 pixels (ascent 21, descent 3: the baseline under row
// 20, where the base font's letters stand), each non-empty glyph cell as a
// character whose ENCODING is its code point (charset ISO10646-1), its
// bitmap the ink's bounding box placed where the ink lies in the cell, its
// DWIDTH the cell's advance width. A reader that puts the baseline at the
// cell's top plus the ascent gets every cell back pixel for pixel.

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

// The non-empty cells of `font` in `ranges` (every code point when empty;
// surrogates, which are no characters, never) as a BDF font named
// `family`, whose characters other than letters, digits, blanks and
// ()._+ are left out of the name (an empty name becomes "Typoran"). A pure
// function.
BdfFont MakeBdfFont(const FontImage& font, std::span<const CodePointRange> ranges, std::string_view family);

}  // namespace typoran
