#pragma once
// The one name a family is listed by, chosen among the names its font gives
// it; both matchings list families by this rule.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace typoran::platform {

// Of `names` (UTF-8 name, language or ""), the one a family is listed by,
// in code page 949 and short enough for a LOGFONTA (so that CreateFontA
// given it back finds the family): its Korean name for a Korean user, else
// its English name ("en", or its first name when its names carry no
// language), else its first name that code page 949 can hold; nullopt when
// it has no such name.
std::optional<std::string> ListedFamilyName(const std::vector<std::pair<std::string, std::string>>& names,
                                            bool koreanUser);

}  // namespace typoran::platform
