#pragma once
// The tiny font that labels the cells of a grid: 3 x 5 pixel hex digits,
// drawn with a one-pixel gap between characters. It is ours and built in,
// so labels never depend on the font being shown.

#include <string_view>

namespace typoran {

inline constexpr int kLabelGlyphWidth = 3;
inline constexpr int kLabelGlyphHeight = 5;
inline constexpr int kLabelAdvance = kLabelGlyphWidth + 1;

// Whether the pixel at (column, row) of character `c` is ink. Knows 0-9 and
// A-F (a-f as A-F); any other character is blank. column in 0..2, row in 0..4.
bool LabelPixel(char c, int column, int row);

// The width in pixels of `text` drawn in the label font, without a gap after
// the last character; 0 for empty text.
constexpr int LabelWidth(std::string_view text) { return text.empty() ? 0 : int(text.size()) * kLabelAdvance - 1; }

}  // namespace typoran
