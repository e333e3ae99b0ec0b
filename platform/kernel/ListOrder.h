#pragma once
// The order of the desktop's sorted lists (a combo box made with CBS_SORT,
// as the dialog's face list), which `kvfont faces` follows too: texts in
// UTF-16, compared unit by unit without regard to case.

#include <string_view>

namespace typoran::platform {

// `unit` in lower case when it is a capital letter of code page 949 (Latin,
// full-width Latin, Greek, Cyrillic, the Roman numerals, the ohm and
// angstrom signs); any other unit as it is. The lists hold only text that
// came from code page 949, so no other capital reaches them.
char16_t ListCaseFolded(char16_t unit);

// Negative, zero or positive as `a` sorts before, together with or after
// `b`: the first unit that differs once both are case folded decides, and a
// text sorts before every longer text it begins. Units are compared as
// numbers, so the order is Unicode's, not code page 949's (whose syllables
// beyond the 2,350 of KS X 1001 come before all of them).
int CompareInListOrder(std::u16string_view a, std::u16string_view b);

}  // namespace typoran::platform
