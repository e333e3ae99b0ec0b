#pragma once
// A shift of its own for the characters of one range of code points: the
// letters of a face may sit lower in their cells than its Hangul, so each
// range can be moved on its own.

#include <span>

#include "codepoints/CodePointRange.h"
#include "platform/gdi/Gdi.h"

namespace typoran {

struct RangeShift {
    CodePointRange range;
    POINT shift{0, 0};  // pixels right and down, as GlyphStyle::shift
};

// The shift `cp` is drawn with: that of the last of `shifts` whose range
// holds it, else `shift`.
POINT ShiftFor(CodePoint cp, POINT shift, std::span<const RangeShift> shifts);

}  // namespace typoran
