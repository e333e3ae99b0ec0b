#include "making/UndrawnCodePoints.h"

#include <unicode/uchar.h>

namespace typoran {

bool NoFaceShouldDraw(CodePoint cp) {
    const auto c = UChar32(cp);
    // Noncharacters are unassigned (Cn) too; asked apart all the same, as
    // the property says what they are.
    const auto type = u_charType(c);
    return type == U_UNASSIGNED || type == U_CONTROL_CHAR || u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
}

}  // namespace typoran
