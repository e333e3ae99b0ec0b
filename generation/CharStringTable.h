#pragma once
// Each character of the conversion list as the code-page bytes the text
// output draws: a Hangul syllable as its two bytes in code page 949 and a
// zero, a letter or digit as its byte and two zeros.

#include <array>

#include "generation/ConvertedGlyphs.h"

namespace typoran {

struct CharStringTable {
    std::array<std::array<char, 3>, kConvertedEntryCount> entries{};
};
static_assert(sizeof(CharStringTable) == 33'702);

// Fills every entry of `table` through the desktop's conversion to its
// active code page; the bytes depend on nothing else.
void BuildCharStringTable(CharStringTable& table);

}  // namespace typoran
