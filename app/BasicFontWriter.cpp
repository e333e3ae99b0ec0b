#include "app/BasicFontWriter.h"

#include "fontimage/FontFileWriters.h"
#include "platform/framework/Resources.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/NarrowText.h"

namespace typoran {

namespace {

bool UserReadsKorean() { return platform::UserResourceLanguage() == LANG_KOREAN_KOREA; }

}  // namespace

std::string CompletionMessage() { return platform::Narrow("글꼴이 만들어 졌습니다"); }

std::string NoRangeMessage() { return platform::Narrow("변환할 언어를 선택하세요"); }

std::string NoFontInstalledMessage() {
    return platform::Narrow(UserReadsKorean() ? "설치된 글꼴이 없어 새 글꼴을 만들 수 없습니다"
                                    : "No font is installed, so no new font can be made");
}

std::string WriteFailedMessage(const std::string& reasonUtf8) {
    return platform::Narrow((UserReadsKorean() ? "글꼴 파일을 쓰지 못했습니다.\n" : "The font file was not written.\n") +
                  reasonUtf8);
}

void WriteBasicFontFile(CProgressCtrl& progress) {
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
