#pragma once
// The names of the font files the player looks for.

#include <string>
#include <string_view>

namespace typoran {

// "KVFONT(" + face name + ").FNT", both in UTF-8. The face name stands
// unchanged, blanks and Hangul included, except that the characters the
// player's FAT file system cannot hold (/ \ : * ? " < > | and control
// characters) become '_', so the name never leaves its directory.
std::string NewFontFileName(std::string_view faceNameUtf8);

// "KVFONT(기본폰트).FNT" in UTF-8.
std::string BasicFontFileName();

}  // namespace typoran
