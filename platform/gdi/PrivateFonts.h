#pragma once
// The font files this process added as private font resources
// (AddFontResourceExA), each face described by a fontconfig pattern of its
// own. They are kept out of fontconfig's configuration on purpose: its
// rules may reject bitmap fonts, and fontconfig itself skips a PCF font
// without Unicode characters (the KS X 1001 fonts), yet a file the process
// was handed is to be used whatever those rules say.
//
// Every call takes the fontconfig lock the caller holds; the generation
// alone is read without it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/FontConfigHandles.h"

namespace typoran::platform {

// Every face of the font file at `path` (UTF-8) that can be drawn (an
// outline face, or a bitmap face with at least one strike), in face order,
// each with FC_FILE, FC_INDEX, FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT and
// FC_OUTLINE; fontconfig's full description where it gives one. Empty when
// FreeType cannot read the file as a font.
std::vector<FcPatternHandle> DescribeFontFile(const std::string& path);

// Adds the faces of `path` (UTF-8) once more, or the first time; gives the
// number of faces, 0 when the file has none that can be drawn.
// `enumerable`: whether EnumFontFamiliesA lists them (the first add says).
int AddPrivateFontFile(const std::string& path, bool enumerable, const FontConfigLock& lock);
// Takes one count of `path` away; false when it was not added.
bool RemovePrivateFontFile(const std::string& path, const FontConfigLock& lock);

// The faces of the files added, as a set the caller owns (sharing the
// patterns); only the enumerable ones when `enumerableOnly`. Never null.
FcFontSetHandle PrivateFontSet(bool enumerableOnly, const FontConfigLock& lock);

// The faces of `path` when it is added, in face order; else empty.
std::vector<FcPatternHandle> PrivateFacesOf(const std::string& path, const FontConfigLock& lock);

// The private face that fontconfig's matching prefers for `pattern` among
// those with a family name equal to `family` (UTF-8, ignoring case),
// prepared for drawing as FcFontMatch prepares an installed one; null when
// no private face has that family name.
FcPatternHandle MatchPrivateFace(FcPattern* pattern, const std::string& family, const FontConfigLock& lock);

// Changes whenever a file is added or removed (so do the matches of names).
std::uint64_t PrivateFontsGeneration();

}  // namespace typoran::platform
