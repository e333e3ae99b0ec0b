#pragma once
// The name a font family goes by on the desktop.

#include <optional>
#include <string>

#include "platform/gdi/FontConfigHandles.h"

namespace typoran::platform {

// The name a family is listed by, in code page 949 and short enough for a
// LOGFONTA (so that CreateFontA given it back finds the family): its Korean
// name for a Korean user, else its English name ("en", or its first name
// when its names carry no language), else its first name that code page
// 949 can hold; nullopt when it has no such name.
std::optional<std::string> ListedFamilyName(const FcPattern* font, bool koreanUser);

}  // namespace typoran::platform
