#pragma once
// The program's own texts are written in UTF-8 in the source; the desktop
// takes code page 949.

#include <string>
#include <string_view>

namespace typoran {

// `utf8` in code page 949; a character the code page lacks becomes '?'.
std::string Narrow(std::string_view utf8);

}  // namespace typoran
