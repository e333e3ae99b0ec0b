#pragma once
// What an installed family draws itself, with ink, of the characters a
// font is made of: the Hangul syllables (and whether all 2,350 common ones
// of KS X 1001) and the letters and digits. The list of faces shows it.

#include <string>
#include <vector>

namespace typoran {

struct FaceCoverage {
    int syllables = 0;
    bool allCommon = true;  // every one of the 2,350 syllables of KS X 1001
    bool lettersAndDigits = true;
};

// The coverage of the family `utf8` as a font made with only the face
// given draws it. A character the family maps to an empty glyph counts as
// not drawn.
FaceCoverage CoverageOf(const std::string& utf8);

// The coverage of each of `families`, looked at on every core (a family's
// 11,234 characters take tens of milliseconds, and a desktop has hundreds
// of families); in the order given. When the workers run out of memory,
// one worker tries again alone; std::bad_alloc when that fails too.
std::vector<FaceCoverage> CoveragesOf(const std::vector<std::string>& families);

}  // namespace typoran
