// The string tables, Korean and English. Every text is exact, trailing
// blanks included: "변환범위 " ends in one blank, "영숫자  " in two.

#include "resources/ResourceData.h"
#include "resources/resource.h"

namespace typoran::resources {

namespace {

// Hands out the program's strings as one span of two language tables. Both arrays hold the same
// ids in the same order, so a string added to one belongs in the other too, or its id exists in
// one language only. The "&" in the About text marks A as its menu access key.
constexpr StringResource kKorean[] = {
    {IDS_ABOUTBOX, "Q7 타이포란 정보(&A)..."},
    {IDS_STYLE_GROUP, "폰트옵션"},
    {IDS_FONT_LABEL, "글꼴:"},
    {IDS_SIZE_LABEL, "크기:"},
    {IDS_WEIGHT_LABEL, "굵기:"},
    {IDS_UNDERLINE_LABEL, "밑줄:"},
    {IDS_ITALIC_LABEL, "기울임:"},
    {IDS_RANGE_GROUP, "변환범위 "},
    {IDS_PREVIEW_GROUP, "미리보기"},
    {IDS_MAKE, "글꼴 만들기"},
    {IDS_ASCII, "영숫자  "},
    {IDS_CLOSE, "종료"},
    {IDS_HANGUL, "한글"},
    {IDS_NEW_FONT, "새 글꼴 만들기"},
    {IDS_BASIC_FONT, "기존 글꼴 만들기"},
};

constexpr StringResource kEnglish[] = {
    {IDS_ABOUTBOX, "Q7 Typoran(&A)..."},
    {IDS_STYLE_GROUP, "Style"},
    {IDS_FONT_LABEL, "Font"},
    {IDS_SIZE_LABEL, "Size"},
    {IDS_WEIGHT_LABEL, "Bold"},
    {IDS_UNDERLINE_LABEL, "Underline"},
    {IDS_ITALIC_LABEL, "Italic"},
    {IDS_RANGE_GROUP, "Modify Range"},
    {IDS_PREVIEW_GROUP, "Preview"},
    {IDS_MAKE, "Making Font"},
    {IDS_ASCII, "ASCII"},
    {IDS_CLOSE, "CANCEL"},
    {IDS_HANGUL, "Korea"},
    {IDS_NEW_FONT, "New Making Font"},
    {IDS_BASIC_FONT, "Basic Making Font"},
};

// The language tag tells the arrays apart, since their ids are identical.
constexpr StringTable kTables[] = {
    {LANG_KOREAN_KOREA, kKorean},
    {LANG_ENGLISH_US, kEnglish},
};

}  // namespace

// The view covers static data and stays valid for the whole run.
std::span<const StringTable> Strings() { return kTables; }

}  // namespace typoran::resources
