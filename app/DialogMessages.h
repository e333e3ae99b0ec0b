#pragma once
// The texts of the dialog's own message boxes, in code page 949, in the
// user's language where the program has both.

#include <string>

namespace typoran {

std::string CompletionMessage();  // "글꼴이 만들어 졌습니다"
std::string NoRangeMessage();     // "변환할 언어를 선택하세요"
std::string NoFontInstalledMessage();
// The file was not written, and `reasonUtf8` says why.
std::string WriteFailedMessage(const std::string& reasonUtf8);

}  // namespace typoran
