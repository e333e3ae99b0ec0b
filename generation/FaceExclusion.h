#pragma once
// Which installed families the face list leaves out: the faces whose name
// begins with one of the exclusion prefixes (vertical-writing variants,
// "@...", and names that begin with a blank). The dialog's face list and
// kvfont's list of faces both follow it.

#include <array>
#include <string>

namespace typoran {

// A fixed table of exactly 100 one-byte prefixes, tested in index order:
// a blank everywhere but index 95, which is "@".
const std::array<std::string, 100>& ExclusionPrefixes();

// Whether `faceName` (code page 949) begins with `prefix`: the first
// occurrence of `prefix` in the name, searched character by character,
// starts at its first byte.
bool BeginsWithInCodePage(const std::string& faceName, const std::string& prefix);

// Whether an exclusion prefix rejects `faceName` (code page 949).
bool IsExcludedFace(const std::string& faceName);

}  // namespace typoran
