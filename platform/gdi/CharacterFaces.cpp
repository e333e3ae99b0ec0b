/*
 * Looks a character up in the primary face and then in at most one fallback, taking glyph index 0
 * as absent.
 */
#include "platform/gdi/CharacterFaces.h"

namespace typoran::platform {

std::optional<CharacterFace> FaceFor(const FontMatch& match, char32_t codePoint) {
    ThreadFace* primary = FaceOnThisThread(*match.primary().file);
    if (primary == nullptr) return std::nullopt;
    if (const FT_UInt glyph = primary->GlyphIndex(codePoint); glyph != 0)
        return CharacterFace{primary, &match.primary(), glyph};
    if (const FaceChoice* fallback = match.FallbackFor(codePoint)) {
        // A fallback that gives no face or lacks the glyph does not fail the call; the primary's
        // glyph 0 is returned.
        if (ThreadFace* face = FaceOnThisThread(*fallback->file)) {
            if (const FT_UInt glyph = face->GlyphIndex(codePoint); glyph != 0)
                return CharacterFace{face, fallback, glyph};
        }
    }
    return CharacterFace{primary, &match.primary(), 0};
}

}  // namespace typoran::platform
