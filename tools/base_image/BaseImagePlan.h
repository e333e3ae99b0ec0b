#pragma once
// What the base image holds, range by range: which code points get a glyph,
// which fonts draw them, how a glyph sits in its cell and how wide it is.

#include <functional>
#include <string>
#include <vector>

#include "fontimage/FontImageLayout.h"

namespace typoran::base_image {

// How the glyphs of a range are drawn into their cells.
enum class Look {
    BasicLatin,    // each letter and digit fitted to its box; punctuation on the Latin baseline
    Proportional,  // the Latin baseline and size, ink from column 2, width from the ink
    Square,        // hinted at the square size, inside the width given
    FullSquare,    // the CJK ideographs: hinted, filling the 24 x 24 square
    Hangul,        // the precomposed syllables
    PrivateUse,    // framed code points
};

// The fonts a look draws from, first choice first.
enum class FontGroup { Latin, Hebrew, Arabic, Devanagari, Thai, Cjk, Hangul, Symbols, None };

struct RangePlan {
    CodePoint first, last;
    int glyphs;  // how many code points of the range hold a glyph
    Look look;
    FontGroup fonts;
    int minWidth, maxWidth;  // the widths of proportional glyphs; for the others the width, or 0: see FixedWidth
    // The code points that hold a glyph, when the range gives them as runs
    // rather than by count.
    std::vector<std::pair<CodePoint, CodePoint>> runs = {};
};

const std::vector<RangePlan>& BaseImagePlan();

// How many glyphs of the whole image have the two square widths. The fixed
// ranges give most of them; the rest are proportional glyphs as wide as that.
inline constexpr int kGlyphsOfWidth22 = 14'328;
inline constexpr int kGlyphsOfWidth24 = 27'794;

// The width of a glyph of a fixed-width range, where it differs from its
// range's maxWidth; 0 when the range's width holds.
int FixedWidthException(CodePoint cp);

// The width of every empty cell: 24 but for the listed exceptions.
int EmptyCellWidth(CodePoint cp);

// The width row of U+0020-U+007F.
int BasicLatinWidth(CodePoint cp);

}  // namespace typoran::base_image
