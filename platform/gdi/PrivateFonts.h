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
#include "platform/gdi/FontsGeneration.h"

namespace typoran::platform {

// Adds the faces of `path` (UTF-8) once more, or the first time; gives the
// number of faces, 0 when FreeType reads none that can be drawn (an outline
// face, or a bitmap face with at least one strike). Each face is described
// as fontconfig describes it where it does (family names with their
// languages, style, weight, slant, the language ko), else from FreeType.
// `enumerable`: whether EnumFontFamiliesA lists them (the first add says).
int AddPrivateFontFile(const std::string& path, bool enumerable, const FontConfigLock& lock);
// Takes one count of `path` away; false when it was not added.
bool RemovePrivateFontFile(const std::string& path, const FontConfigLock& lock);

// The faces of the files added, as a set of new patterns the caller owns
// (FC_FILE, FC_INDEX, FC_FAMILY and the rest above); only the enumerable
// ones when `enumerableOnly`.
FcFontSetHandle PrivateFontSet(bool enumerableOnly, const FontConfigLock& lock);

// The faces of `path` when it is added, in face order; else empty.
std::vector<FcPatternHandle> PrivateFacesOf(const std::string& path, const FontConfigLock& lock);

// The private face that fontconfig's matching prefers for `pattern` among
// those with a family name equal to `family` (UTF-8, ignoring case),
// prepared for drawing as FcFontMatch prepares an installed one; null when
// no private face has that family name.
FcPatternHandle MatchPrivateFace(FcPattern* pattern, const std::string& family, const FontConfigLock& lock);

}  // namespace typoran::platform
