#pragma once
// The glyphs of the base image that no source font draws: the private-use
// runs, the specials and the characters that have no picture of their own
// (formatting marks, fillers, separators). Each is a frame holding a short
// label in a 5 x 7 pixel lettering: hexadecimal digits for a code point,
// capitals for an abbreviation.

#include <string>

#include "fontimage/GlyphCell.h"

namespace typoran::base_image {

// A solid frame `width` columns wide (columns 0..width-1, rows 1..22)
// holding the four hexadecimal digits of `cp` in two rows of two.
GlyphCell HexCodeBox(char32_t cp, int width);

// A narrow solid frame (columns 0..width-1) holding the last two
// hexadecimal digits of `cp`, one above the other.
GlyphCell NarrowHexCodeBox(char32_t cp, int width);

// A dotted frame `width` columns wide holding up to four capitals or digits
// of `label` in two rows of two (or one row when it has two characters or
// fewer): the picture of a character that is otherwise invisible.
GlyphCell AbbreviationBox(const std::string& label, int width);

// The replacement character: a black diamond with a white question mark.
GlyphCell ReplacementDiamond();

// An abbreviation for the character named `name`: the initials of its
// words, at most four ("LEFT-TO-RIGHT EMBEDDING" gives "LTRE").
std::string AbbreviationOf(const std::string& name);

}  // namespace typoran::base_image
