#pragma once
// --font-file: a font file converted without installing it, as a private
// font resource of this process, found afterwards by its family name like
// an installed face.

#include <string>
#include <vector>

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

// One face of a font file, as a list of faces shows it.
struct FontFileFaceInfo {
    std::string family;                 // the name kvfont converts it by (UTF-8)
    std::vector<std::string> families;  // every family name it has, in every language, `family` first
    std::string style;                  // its style name; empty when it has none
    bool bitmapOnly = false;            // it has bitmap strikes only
    int weight = 0;                     // kNormalWeight or kBoldWeight, as FontFileFaceWeight
};

// The faces of the font file `path` (UTF-8), in face order, once
// AddFontFileFace added it; empty when it is not added.
std::vector<FontFileFaceInfo> FontFileFaces(const std::string& path);

}  // namespace typoran
