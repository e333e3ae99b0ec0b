#include "platform/gdi/FamilyNames.h"

#include <utility>
#include <vector>

#include "platform/gdi/FamilyNameChoice.h"

namespace typoran::platform {

std::optional<std::string> ListedFamilyName(const FcPattern* font, bool koreanUser) {
    // An empty language where the pattern gives none, as the rule reads it.
    std::vector<std::pair<std::string, std::string>> names;
    for (int n = 0;; ++n) {
        const char* family = PatternString(font, FC_FAMILY, n);
        if (family == nullptr) break;
        const char* language = PatternString(font, FC_FAMILYLANG, n);
        names.emplace_back(family, language ? language : "");
    }
    return ListedFamilyName(names, koreanUser);
}

}  // namespace typoran::platform
