#pragma once
// How the characters of a conversion are drawn: the face, the cell height
// and weight, and kvfont's rendering choices and shift. Left as they are,
// the choices and the shift draw exactly as the dialog's job does.

#include <string>

#include "generation/ConversionRendering.h"
#include "platform/gdi/Gdi.h"

namespace typoran {

// The cell heights a conversion takes, in pixels, and the one it takes
// when none is chosen.
inline constexpr int kMinCellHeight = 21;
inline constexpr int kMaxCellHeight = 27;
inline constexpr int kDefaultCellHeight = 24;

inline constexpr int kNormalWeight = 400;  // FW_NORMAL
inline constexpr int kBoldWeight = 700;    // FW_BOLD

struct GlyphStyle {
    std::string faceName;                 // code page 949
    int cellHeight = kDefaultCellHeight;  // pixels: the font's ascent plus descent
    int weight = kBoldWeight;
    ConversionRendering rendering{};
    // Pixels right and down: each glyph is drawn this far from the place it
    // is read at, so it moves inside its cell and its width is measured
    // where it lands.
    POINT shift{0, 0};
};

// The font a character is drawn with: `faceName` (code page 949) at the
// style's cell height and weight, the Korean character set, never italic
// or underlined. The caller deletes it.
HFONT CreateGlyphFont(const std::string& faceName, const GlyphStyle& style);

}  // namespace typoran
