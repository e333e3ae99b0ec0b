/*
 * Converts a narrow path to UTF-8, makes it absolute and removes its dot segments by text alone,
 * so that "a/../b.ttf" and "b.ttf" give one string; symbolic links are not resolved.
 */
#include "platform/gdi/PrivateFontPaths.h"

#include <filesystem>
#include <system_error>

#include "platform/kernel/CodePage.h"

namespace typoran::platform {

std::optional<std::string> PrivateFontPath(const char* path) {
    if (path == nullptr || *path == '\0') return std::nullopt;
    const auto utf8 = Cp949ToUtf8(path);
    if (!utf8) return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*utf8, error);
    if (error) return std::nullopt;
    return absolute.lexically_normal().string();
}

}  // namespace typoran::platform
