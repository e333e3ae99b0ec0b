#include "platform/gdi/FamilyNames.h"

#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/kernel/CodePage.h"

namespace typoran::platform {

namespace {

// `name` in code page 949 when it can be written there and fits a
// LOGFONTA, so that CreateFontA given it back finds the family.
std::optional<std::string> FaceName(std::string_view utf8) {
    auto name = Utf8ToCp949(utf8);
    if (!name || name->empty() || name->size() > std::size_t(LF_FACESIZE - 1)) return std::nullopt;
    return name;
}

}  // namespace

std::optional<std::string> ListedFamilyName(const FcPattern* font, bool koreanUser) {
    std::vector<std::pair<std::string_view, std::string_view>> names;  // (name, language)
    bool anyLanguage = false;
    for (int n = 0;; ++n) {
        const char* family = PatternString(font, FC_FAMILY, n);
        if (family == nullptr) break;
        const char* language = PatternString(font, FC_FAMILYLANG, n);
        anyLanguage = anyLanguage || language != nullptr;
        names.emplace_back(family, language ? language : "");
    }
    if (names.empty()) return std::nullopt;
    auto firstIn = [&](std::string_view prefix) -> std::optional<std::string> {
        for (const auto& [name, language] : names)
            if (language.starts_with(prefix)) return FaceName(name);
        return std::nullopt;
    };
    if (koreanUser)
        if (auto name = firstIn("ko")) return name;
    if (auto name = anyLanguage ? firstIn("en") : FaceName(names.front().first)) return name;
    for (const auto& entry : names)
        if (auto name = FaceName(entry.first)) return name;
    return std::nullopt;
}

}  // namespace typoran::platform
