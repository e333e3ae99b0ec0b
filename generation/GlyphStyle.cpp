/*
 * Makes the font for a style; the positive height asks for cell height, not character height.
 */
#include "generation/GlyphStyle.h"

namespace typoran {

HFONT CreateGlyphFont(const std::string& faceName, const GlyphStyle& style) {
    return CreateFontA(style.cellHeight, 0, 0, 0, style.weight, 0, 0, 0, HANGUL_CHARSET, 0, 0, PROOF_QUALITY, 0,
                       faceName.c_str());
}

}  // namespace typoran
