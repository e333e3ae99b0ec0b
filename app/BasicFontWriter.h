#pragma once
// The make step of basic-font mode, on the dialog thread.

#include "platform/framework/Afx.h"

namespace typoran {

// Writes "KVFONT(기본폰트).FNT", the base image, into the current directory
// (the one writer, making/FontFileWriter.h), then animates `progress` (range 0-100, step 1, a hundred
// steps 10 ms apart: about a second, after the file is closed), then shows
// the completion message, or, when the file could not be written, a message
// naming the file and the reason. Returns when the user has closed the
// message.
void MakeBasicFontWithProgress(CProgressCtrl& progress);

}  // namespace typoran
