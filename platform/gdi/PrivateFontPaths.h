#pragma once
// The file a private font resource's narrow path names.

#include <optional>
#include <string>

namespace typoran::platform {

// The file `path` names (code page 949 on the desktop, UTF-8 on disk), made
// absolute so that it names the same file from any directory; nullopt for
// a null, empty or unconvertible path.
std::optional<std::string> PrivateFontPath(const char* path);

}  // namespace typoran::platform
