/*
 * Starts from the general shift and lets each matching range overwrite it in turn.
 */
#include "making/RangeShift.h"

namespace typoran {

POINT ShiftFor(CodePoint cp, POINT shift, std::span<const RangeShift> shifts) {
    for (const RangeShift& given : shifts)
        if (cp >= given.range.first && cp <= given.range.last) shift = given.shift;
    return shift;
}

}  // namespace typoran
