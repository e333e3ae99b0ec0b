#pragma once
// How far every glyph of a legible conversion is moved up before it is
// fitted into its cell's rows (ConversionRendering::lift): a face
// drawn larger than the cell holds (an em of 25 to 27 pixels in 24 rows)
// reaches below the cell's last row with the finals of most syllables.
// Fitted glyph by glyph, those would move up and the syllables without a
// final would stay where they are, off their common line; so all of them
// first move by the least that the syllables with a low final need, and
// only a glyph that still reaches beyond moves on.

#include "generation/GlyphStyle.h"

namespace typoran {

// The whole pixels up (negative: down) that brings into the cell's rows
// (before any shift of `style`) the syllables with a final consonant that need the least move
// among a few of them (각 갈 밟 읊); 0 when the face draws none of them or
// they fit as they are, or when only squeezing would fit one.
int LegibleLift(const GlyphStyle& style);

}  // namespace typoran
