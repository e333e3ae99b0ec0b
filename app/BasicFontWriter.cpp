#include "app/BasicFontWriter.h"

#include "app/DialogMessages.h"
#include "fontimage/FontFileWriters.h"
#include "platform/kernel/Kernel.h"

namespace typoran {

void MakeBasicFontWithProgress(CProgressCtrl& progress) {
    const auto written = WriteBasicFontFile(std::filesystem::path("."));
    progress.SetRange(0, 100);
    progress.SetStep(1);
    for (int step = 0; step < 100; ++step) {
        progress.StepIt();
        Sleep(10);
    }
    AfxMessageBox(written ? CompletionMessage().c_str() : WriteFailedMessage(written.failure().message).c_str());
}

}  // namespace typoran
