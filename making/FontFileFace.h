#pragma once
// --font-file: a font file converted without installing it, as a private
// font resource of this process, found afterwards by its family name like
// an installed face.

#include <string>

#include "io/Failure.h"

namespace typoran {

// Adds the font file `path` (UTF-8) for this process and gives the family
// name (UTF-8) of its face `faceIndex`, by which CreateFontA finds it. The
// failure is one line naming the file: missing, unreadable, not a font
// kvfont can read (an outline font, or a bitmap font with a strike), or a
// face index past the faces it holds.
// Nothing stays added when it fails.
Expected<std::string> AddFontFileFace(const std::string& path, int faceIndex);

// Takes back one AddFontFileFace of `path` that succeeded: the file is no
// longer used once every add of it is taken back.
void RemoveFontFileFace(const std::string& path);

// The face's own weight, kNormalWeight or kBoldWeight (GlyphStyle.h), of
// face `faceIndex` of `path` (UTF-8), once AddFontFileFace added it: bold
// for a face bolder than medium. kNormalWeight when it is not added.
int FontFileFaceWeight(const std::string& path, int faceIndex);

}  // namespace typoran
