/*
 * Judges the language by the environment's locale variables alone.
 */
#include "platform/kernel/UserLanguage.h"

#include <cstdlib>
#include <string_view>

namespace typoran::platform {

bool UserLanguageIsKorean() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable settles it: LC_ALL=C with LANG=ko_KR.UTF-8 gives false.
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ko");
    }
    return false;
}

}  // namespace typoran::platform
