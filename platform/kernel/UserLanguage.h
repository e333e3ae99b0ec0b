#pragma once
// The user's language as the desktop's resources and font names follow it.

namespace typoran::platform {

// Whether the user's language is Korean: the first of LC_ALL, LC_MESSAGES
// and LANG that is set (and not empty) starts with "ko". Read afresh at
// every call.
bool UserLanguageIsKorean();

}  // namespace typoran::platform
