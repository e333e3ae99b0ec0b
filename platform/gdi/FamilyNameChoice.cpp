#include "platform/gdi/FamilyNameChoice.h"

#include <string_view>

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

std::optional<std::string> ListedFamilyName(const std::vector<std::pair<std::string, std::string>>& names,
                                            bool koreanUser) {
    if (names.empty()) return std::nullopt;
    bool anyLanguage = false;
    for (const auto& entry : names) anyLanguage = anyLanguage || !entry.second.empty();
    auto firstIn = [&](std::string_view prefix) -> std::optional<std::string> {
        for (const auto& [name, language] : names)
            if (std::string_view(language).starts_with(prefix)) return FaceName(name);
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
