#pragma once
// KS X 1001 (KS C 5601-1987), the Korean character set of the classic
// bitmap fonts (charset registry KSC5601.1987), as such a font codes it: a
// character whose code page 949 bytes both lie in 0xA1-0xFE has those two
// bytes minus 0x8080 as its code (U+AC00, bytes B0 A1, is 0x3021). No other
// character is in the set: the 8,822 syllables that code page 949 adds
// with other bytes are not.

#include <cstdint>

namespace typoran::platform {

// The code of `codePoint` in KS X 1001, 0x2121-0x7E7E; 0 when the set does
// not have it. The table behind it is built once, on first use.
std::uint16_t KsX1001Code(char32_t codePoint);

}  // namespace typoran::platform
