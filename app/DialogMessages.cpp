#include "app/DialogMessages.h"

#include "platform/framework/Resources.h"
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
    return platform::Narrow(
        (UserReadsKorean() ? "글꼴 파일을 쓰지 못했습니다.\n" : "The font file was not written.\n") + reasonUtf8);
}

}  // namespace typoran
