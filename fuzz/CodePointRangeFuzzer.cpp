// The readers of code points from the command line and from file names:
// --range RANGE, and the U+XXXX.png names of glyph overrides. Besides not
// crashing, whatever they accept must read back the same from the way
// kvfont spells it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepoints/CodePointRange.h"
#include "sheets/GlyphOverrides.h"

using namespace typoran;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto range = ParseCodePointRange(text);
    if (range) {
        if (range->first > range->last || range->Count() == 0 || range->Count() > 0x10000) __builtin_trap();
        const auto again = ParseCodePointRange(CodePointName(range->first) + "-" + CodePointName(range->last));
        if (!again || !(*again == *range)) __builtin_trap();
    } else if (range.failure().message.empty()) {
        __builtin_trap();
    }

    // One code point is the range of one.
    if (const auto cp = ParseCodePoint(text)) {
        if (!range || range->first != *cp || range->last != *cp) __builtin_trap();
        if (CodePointName(*cp).size() != 6) __builtin_trap();
    }

    if (const auto cp = CodePointOfGlyphFileName(text)) {
        if (CodePointOfGlyphFileName(GlyphFileName(*cp)) != cp) __builtin_trap();
    }
    return 0;
}
