// The code points no face should draw, as the Unicode character database
// says: unassigned ones, controls and noncharacters; every other kind stays
// drawable, private use and format characters included.

#include "codepoints/UndrawnCodePoints.h"

#include <gtest/gtest.h>

namespace typoran {
namespace {

TEST(NoFaceShouldDraw, UnassignedControlsAndNoncharactersOnly) {
    const struct {
        CodePoint cp;
        bool undrawn;
    } cases[] = {
        {0x0000, true},  {0x001F, true},  {0x007F, true},  {0x0085, true},  {0x009F, true},   // controls
        {0x3097, true},  {0x3098, true},  {0x3040, true},  {0x0378, true},                    // unassigned
        {0xFDD0, true},  {0xFDEF, true},  {0xFFFE, true},  {0xFFFF, true},                    // noncharacters
        {0x0020, false}, {0x00A0, false}, {0x0041, false}, {0x3041, false}, {0x3096, false},  // assigned
        {0x3099, false}, {0xAC00, false}, {0xD7A3, false}, {0x200D, false}, {0xE000, false},  // marks, format, private
        {0xFFFD, false}, {0xD800, false},
    };
    for (const auto& c : cases) EXPECT_EQ(NoFaceShouldDraw(c.cp), c.undrawn) << std::hex << "U+" << c.cp;
}

}  // namespace
}  // namespace typoran
