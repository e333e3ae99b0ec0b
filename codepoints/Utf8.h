#pragma once
// UTF-8 text to the code points the font has cells for.

#include <string>
#include <string_view>
#include <vector>

#include "fontimage/FontImageLayout.h"
#include "io/Failure.h"

namespace typoran {

// Decodes well-formed UTF-8 (shortest forms only, no encoded surrogates) into
// code points, one per character, in order. A character above U+FFFF is well
// formed but has no cell in the font, so it is refused too. The message is
// one line naming the byte offset of the character and, above U+FFFF, the
// character. A pure function of `text`.
Expected<std::vector<CodePoint>> DecodeUtf8(std::string_view text);

// `cp` in UTF-8; a surrogate, which UTF-8 cannot hold, becomes U+FFFD.
std::string EncodeUtf8(CodePoint cp);

// `text` with every byte that is not part of well-formed UTF-8 (as
// DecodeUtf8 reads it, but up to U+10FFFF) replaced by U+FFFD: a file name
// or a family name made fit for a JSON string.
std::string ValidUtf8(std::string_view text);

// Every character of `text` in order, up to U+10FFFF, each byte that is not
// part of well-formed UTF-8 as U+FFFD: text from files, read as it comes.
std::u32string Utf8Characters(std::string_view text);

// Any character up to U+10FFFF in UTF-8 (EncodeUtf8 holds only code points
// the font has cells for); a surrogate or a larger value becomes U+FFFD.
std::string EncodeCharacter(char32_t character);

}  // namespace typoran
