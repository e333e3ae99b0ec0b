#pragma once
// The dialog holds the face name as the desktop gives it, in code page 949;
// the font file's name on disk is UTF-8. The conversion happens here, on the
// desktop's side, so that the file format knows no code page.

#include <string>
#include <string_view>

#include "io/Failure.h"

namespace typoran {

// `cp949` in UTF-8, or a failure saying that it cannot name a file when it
// is not valid code page 949 text.
Expected<std::string> FaceNameUtf8(std::string_view cp949);

}  // namespace typoran
