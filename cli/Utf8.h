#pragma once
// UTF-8 text to the code points the font has cells for.

#include <string_view>
#include <vector>

#include "fontimage/Failure.h"
#include "fontimage/FontImageLayout.h"

namespace typoran::cli {

// Decodes well-formed UTF-8 (shortest forms only, no encoded surrogates) into
// code points, one per character, in order. A character above U+FFFF is well
// formed but has no cell in the font, so it is refused too. The message is
// one line naming the byte offset of the character and, above U+FFFF, the
// character. A pure function of `text`.
Expected<std::vector<CodePoint>> DecodeUtf8(std::string_view text);

}  // namespace typoran::cli
