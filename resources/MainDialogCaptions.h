#pragma once
// Which string of the string table captions which control of the main
// dialog, in the order the captions are set. The dialog sets them when it
// starts; ShowTemplate --filled sets them the same way.

#include "resources/resource.h"

namespace typoran {

struct ControlCaption {
    int control;
    int string;
};

// IDC_STATIC stands for the first group box, IDS_STYLE_GROUP's.
inline constexpr ControlCaption kMainDialogCaptions[] = {
    {IDC_STATIC, IDS_STYLE_GROUP},
    {IDC_FONT_LABEL, IDS_FONT_LABEL},
    {IDC_SIZE_LABEL, IDS_SIZE_LABEL},
    {IDC_WEIGHT_LABEL, IDS_WEIGHT_LABEL},
    {IDC_UNDERLINE_LABEL, IDS_UNDERLINE_LABEL},
    {IDC_ITALIC_LABEL, IDS_ITALIC_LABEL},
    {IDC_RANGE_GROUP, IDS_RANGE_GROUP},
    {IDC_HANGUL, IDS_HANGUL},
    {IDC_ASCII, IDS_ASCII},
    {IDC_PREVIEW_GROUP, IDS_PREVIEW_GROUP},
    {IDC_NEW_FONT, IDS_NEW_FONT},
    {IDC_BASIC_FONT, IDS_BASIC_FONT},
    {IDOK, IDS_MAKE},
    {IDCANCEL, IDS_CLOSE},
};

}  // namespace typoran
