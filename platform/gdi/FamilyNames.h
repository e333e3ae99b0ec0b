#pragma once
// The name a font family goes by on the desktop.

#include <optional>
#include <string>

#include "platform/gdi/FontConfigHandles.h"

namespace typoran::platform {

// The name the family of fontconfig's `font` is listed by
// (FamilyNameChoice.h); nullopt when it has no such name.
std::optional<std::string> ListedFamilyName(const FcPattern* font, bool koreanUser);

}  // namespace typoran::platform
