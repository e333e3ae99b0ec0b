#pragma once
// Characters that are drawn without ink by design: controls, blanks
// (spaces, the Hangul fillers) and format characters such as the joiners
// and the variation selectors. Every other character of a face should
// leave ink; one drawn empty is missing from that face.

#include "fontimage/FontImageLayout.h"

namespace typoran {

constexpr bool DrawsWithoutInk(CodePoint cp) {
    struct Span {
        CodePoint first, last;
    };
    constexpr Span kInkless[] = {
        {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x0600, 0x0605}, {0x061C, 0x061C},
        {0x06DD, 0x06DD}, {0x070F, 0x070F}, {0x115F, 0x1160}, {0x1680, 0x1680}, {0x17B4, 0x17B5}, {0x180B, 0x180F},
        {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x3000, 0x3000}, {0x3164, 0x3164}, {0xD800, 0xDFFF},
        {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB},
    };
    for (const Span& span : kInkless)
        if (cp >= span.first && cp <= span.last) return true;
    return false;
}

static_assert(DrawsWithoutInk(' ') && DrawsWithoutInk(0x3000) && DrawsWithoutInk(0x200D));
static_assert(!DrawsWithoutInk('A') && !DrawsWithoutInk(0xAC00) && !DrawsWithoutInk(0x3041));

}  // namespace typoran
