/*
 * Writes the base font file on the calling thread, then plays a fixed progress animation and
 * reports the outcome in a message box.
 */
#include "app/BasicFontWriter.h"

#include "app/DialogMessages.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "making/FontFileWriter.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

void MakeBasicFontWithProgress(CProgressCtrl& progress) {
    // The file is written and closed before the bar moves.
    const auto written = WriteFontFile(std::filesystem::path(".") / BasicFontFileName(), BaseFontImage());
    progress.SetRange(0, 100);
    progress.SetStep(1);
    // The bar fills even when the write failed; only the message tells the two apart.
    for (int step = 0; step < 100; ++step) {
        progress.StepIt();
        Sleep(10);
    }
    AfxMessageBox(written ? CompletionMessage().c_str() : WriteFailedMessage(written.failure().message).c_str());
}

}  // namespace typoran
