// Font handles: CreateFontA, CreateFontIndirectA and what a font resolved to.

#include <ft2build.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/gdi/CellMetrics.h"
#include "platform/gdi/CharacterFaces.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/Surface.h"

using namespace typoran::platform;

// Turns font requests into registered font objects and answers what a handle resolved to. Creation
// only stores the LOGFONTA in an object and hands its address back as the handle. Each query below
// looks the handle up among the live objects, takes the object's match, and gives an empty or
// default answer when either is missing. Those that need the face itself then get this thread's
// FreeType face for the matched file, after BeginDrawingOnThisThread.
HFONT CreateFontIndirectA(const LOGFONTA* logicalFont) {
    if (logicalFont == nullptr) return nullptr;
    auto font = std::make_shared<FontObject>(*logicalFont, false);
    FontObject* handle = font.get();
    RegisterObject(std::move(font));
    return handle;
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR faceName) {
    // A null face name makes no font, while an empty one goes on and is left to the matching.
    if (faceName == nullptr) return nullptr;
    // Zeroed so that a name shorter than LF_FACESIZE ends in a null; one of 32 bytes or more fills
    // the array and leaves no terminator.
    LOGFONTA logicalFont{};
    logicalFont.lfHeight = height;
    logicalFont.lfWidth = width;
    logicalFont.lfEscapement = escapement;
    logicalFont.lfOrientation = orientation;
    logicalFont.lfWeight = weight;
    // LOGFONTA holds this and the following fields as single bytes, so only the low 8 bits of each
    // DWORD are kept.
    logicalFont.lfItalic = BYTE(italic);
    logicalFont.lfUnderline = BYTE(underline);
    logicalFont.lfStrikeOut = BYTE(strikeOut);
    logicalFont.lfCharSet = BYTE(charSet);
    logicalFont.lfOutPrecision = BYTE(outPrecision);
    logicalFont.lfClipPrecision = BYTE(clipPrecision);
    logicalFont.lfQuality = BYTE(quality);
    logicalFont.lfPitchAndFamily = BYTE(pitchAndFamily);
    // Up to LF_FACESIZE bytes; the font object cuts the name at a
    // character boundary.
    std::memcpy(logicalFont.lfFaceName, faceName, strnlen(faceName, LF_FACESIZE));
    return CreateFontIndirectA(&logicalFont);
}

namespace typoran::platform {

// Filled in stages, so an early return still gives what is known by then: nothing for a dead
// handle or a failed match, names and flags without measurements when the face does not open.
FontResolution ResolutionOf(HFONT font) {
    FontResolution resolution;
    const auto object = LiveObject<FontObject>(font);
    if (!object) return resolution;
    const FontMatch* match = object->Match();
    if (!match) return resolution;
    resolution.requestedFamily = match->requestedFamily();
    resolution.family = match->primary().family;
    resolution.file = match->primary().file->path();
    resolution.faceIndex = match->primary().file->index();
    resolution.substitute = match->substitute();
    resolution.privateFont = match->privateFont();
    resolution.emboldened = match->primary().style.embolden;
    BeginDrawingOnThisThread();
    ThreadFace* face = FaceOnThisThread(*match->primary().file);
    if (face == nullptr) return resolution;
    if (!face->scalable()) {
        // With no strike for the height, both strike fields stay 0.
        if (const auto cell = SizeForHeight(*face, object->logicalFont().lfHeight)) {
            resolution.strikeHeight = cell->cellHeight;
            resolution.strikeAscent = cell->ascent;
        }
    } else {
        resolution.typographicBox = TypographicBoxOf(face->units());
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face->face(), FT_SFNT_OS2));
    // FreeType gives null for a face without SFNT tables, and marks an SFNT face that lacks OS/2
    // with version 0xFFFF; the fields then keep their zeros.
    if (os2 != nullptr && os2->version != 0xFFFF) {
        resolution.weightClass = os2->usWeightClass;
        resolution.familyClass = os2->sFamilyClass;
        std::copy(std::begin(os2->panose), std::end(os2->panose), resolution.panose.begin());
    }
    return resolution;
}

std::string FamilyDrawing(HFONT font, char32_t codePoint) {
    const auto object = LiveObject<FontObject>(font);
    if (!object) return {};
    const FontMatch* match = object->Match();
    if (!match) return {};
    BeginDrawingOnThisThread();
    const auto face = FaceFor(*match, codePoint);
    // Glyph index 0 is the missing-glyph shape, so no family is credited with drawing the
    // character.
    if (!face || face->glyphIndex == 0) return {};
    return face->choice->family;
}

bool MatchedFaceDrawsInk(HFONT font, char32_t codePoint) {
    const auto object = LiveObject<FontObject>(font);
    if (!object) return false;
    const FontMatch* match = object->Match();
    if (!match) return false;
    BeginDrawingOnThisThread();
    ThreadFace* face = FaceOnThisThread(*match->primary().file);
    if (face == nullptr) return false;
    const FT_UInt glyph = face->GlyphIndex(codePoint);
    // Without this check the missing-glyph shape, often a visible box, would count as ink.
    if (glyph == 0) return false;
    // An outline is looked at in font units, unhinted: no size needed.
    const FT_Int32 flags = face->scalable() ? FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP : FT_LOAD_DEFAULT;
    // A bitmap face needs a strike chosen before its glyph can be loaded.
    if (!face->scalable() && !SizeForHeight(*face, object->logicalFont().lfHeight)) return false;
    if (FT_Load_Glyph(face->face(), glyph, flags) != 0) return false;
    const FT_GlyphSlot slot = face->face()->glyph;
    // A space usually has a glyph but no contours, so it gives false here.
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) return slot->outline.n_contours > 0 && slot->outline.n_points > 0;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.buffer == nullptr) return false;
    // The pitch is negative when rows are stored bottom up, so its magnitude gives the size: a
    // pitch of -2 over 16 rows is 32 bytes.
    const std::size_t bytes = std::size_t(bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch) * bitmap.rows;
    for (std::size_t i = 0; i < bytes; ++i)
        if (bitmap.buffer[i] != 0) return true;
    return false;
}

std::optional<int> MatchedFaceAdvance(HFONT font, char32_t codePoint, const RenderingChoices& choices) {
    const auto object = LiveObject<FontObject>(font);
    if (!object) return std::nullopt;
    const FontMatch* match = object->Match();
    if (!match) return std::nullopt;
    BeginDrawingOnThisThread();
    ThreadFace* face = FaceOnThisThread(*match->primary().file);
    if (face == nullptr) return std::nullopt;
    const FT_UInt glyph = face->GlyphIndex(codePoint);
    if (glyph == 0) return std::nullopt;
    // The size comes before rendering, because the advance is measured at it.
    if (!SizeForHeight(*face, object->logicalFont().lfHeight, choices.pixelSize)) return std::nullopt;
    const auto rendered = RenderGlyph(*face, glyph, match->primary().style, choices);
    if (!rendered) return std::nullopt;
    return rendered->advance;
}

// Reads only the match's sorted fallback list, so no thread face is opened. The first call on a
// match builds that list, which can take far longer than later ones.
std::string FallbackFamilyFor(HFONT font, char32_t codePoint) {
    const auto object = LiveObject<FontObject>(font);
    if (!object) return {};
    const FontMatch* match = object->Match();
    if (!match) return {};
    const FaceChoice* fallback = match->FallbackFor(codePoint);
    return fallback != nullptr ? fallback->family : std::string();
}

}  // namespace typoran::platform
