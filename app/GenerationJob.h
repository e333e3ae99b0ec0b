#pragma once
// The background job that converts the whole list with the dialog's
// options and writes the new font file.

#include "platform/kernel/Kernel.h"

namespace typoran {

// The job thread's procedure; `dialog` is the main dialog (CGlyphGenDlg).
// Ends with exit code 0.
DWORD GenerationJob(void* dialog);

}  // namespace typoran
