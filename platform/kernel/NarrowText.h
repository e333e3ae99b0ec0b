#pragma once
// Texts written in UTF-8 in the source (the program's own messages, the
// preview's sample) for calls that take the desktop's code page 949.

#include <string>
#include <string_view>

namespace typoran::platform {

// `utf8` in code page 949; a character the code page lacks becomes '?'.
std::string Narrow(std::string_view utf8);

}  // namespace typoran::platform
