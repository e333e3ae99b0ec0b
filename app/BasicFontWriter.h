#pragma once
// The make step of basic-font mode, on the dialog thread.

#include "platform/framework/Afx.h"

namespace typoran {

// Writes "KVFONT(기본폰트).FNT" into the current directory, then animates
// `progress` (range 0-100, step 1, a hundred steps 10 ms apart: about a
// second, after the file is closed), then shows the completion message,
// or, when the file could not be written, a message naming the file and
// the reason. Returns when the user has closed the message.
void WriteBasicFontFile(CProgressCtrl& progress);

// The texts of the program's own messages, in code page 949.
std::string CompletionMessage();    // "글꼴이 만들어 졌습니다"
std::string NoRangeMessage();       // "변환할 언어를 선택하세요"
std::string NoFontInstalledMessage();
std::string WriteFailedMessage(const std::string& reasonUtf8);

}  // namespace typoran
