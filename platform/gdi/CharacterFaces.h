#pragma once
// Which face draws a character of a font, on the calling thread.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <optional>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

struct CharacterFace {
    ThreadFace* face;
    const FaceChoice* choice;
    FT_UInt glyphIndex;  // 0, the missing glyph, when no installed face has the character
};

// The primary face when it has `codePoint`, else fontconfig's fallback for
// it, else the primary face with its missing glyph. nullopt when the
// primary face cannot be read.
std::optional<CharacterFace> FaceFor(const FontMatch& match, char32_t codePoint);

}  // namespace typoran::platform
