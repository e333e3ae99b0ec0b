// The dialog templates: the main dialog in Korean and in English, and the
// About box (Korean only, for every language). Every control is a visible
// child unless its row says otherwise. Rectangles are x, y, width, height
// in dialog units; the rows are in template order, which is the tab order.

#include "resources/ResourceData.h"
#include "resources/resource.h"

namespace typoran::resources {

namespace {

// Lays out the dialogs as constant rows, each giving a control's styles, rectangle, id, window
// class and text. kDialogs joins an array of rows to a template id, a language, a frame and a
// font, and kDialogInit joins list items to the same kind of key. A further language for the main
// dialog therefore needs an entry in both, under the same id and language.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kMainStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
// CBS_DROPDOWNLIST allows only a choice from the list, whereas the IDC_FONT rows use CBS_DROPDOWN,
// which also takes typed text. By Win32 convention a combo box's height includes its dropped list,
// which is why rows 16 units apart can be 44 or 47 high.
constexpr DWORD kList = kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
// WS_GROUP makes each label start a new control group. The two radio buttons carry no WS_GROUP and
// share the group opened by the underline label; a label inserted between them would split it, and
// they would stop clearing each other.
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
constexpr DWORD kMakeButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;

// Captions from the string table replace many of these texts by control id, so IDCANCEL's "닫기"
// becomes "종료". Several rows share IDC_STATIC and a lookup by id finds the first, so the style box
// must stay ahead of the other IDC_STATIC rows.
constexpr DialogItemTemplate kMainKorean[] = {
    {kMakeButton, 0, 6, 227, 68, 20, IDOK, WC_BUTTON, "글꼴만들기"},
    {kMakeButton, 0, 81, 227, 68, 20, IDCANCEL, WC_BUTTON, "닫기"},
    {kGroupBox, 0, 6, 30, 89, 89, IDC_STATIC, WC_BUTTON, "모양"},
    {kGroupBox, 0, 6, 123, 143, 78, IDC_PREVIEW_GROUP, WC_BUTTON, "미리보기"},
    {kGroupBox, 0, 13, 135, 129, 53, IDC_PREVIEW_FRAME, WC_BUTTON, ""},
    {kChild | WS_BORDER, 0, 6, 206, 143, 14, IDC_PROGRESS, PROGRESS_CLASS, "Progress1"},
    {kList, 0, 37, 53, 50, 47, IDC_SIZE, WC_COMBOBOX, ""},
    {kList, 0, 37, 69, 50, 44, IDC_WEIGHT, WC_COMBOBOX, ""},
    {kLabel, 0, 19, 57, 15, 8, IDC_SIZE_LABEL, WC_STATIC, "크기"},
    {kLabel, 0, 19, 73, 15, 8, IDC_WEIGHT_LABEL, WC_STATIC, "굵기"},
    {kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 0, 37, 37, 50, 109, IDC_FONT, WC_COMBOBOX, ""},
    {kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_TOP, WS_EX_RTLREADING, 106, 93, 30, 10, IDC_HANGUL,
     WC_BUTTON, "한글"},
    {kLabel, 0, 19, 41, 15, 8, IDC_FONT_LABEL, WC_STATIC, "글꼴"},
    {kGroupBox, 0, 99, 30, 50, 89, IDC_RANGE_GROUP, WC_BUTTON, "변환범위 "},
    {kLabel, 0, 13, 103, 22, 8, IDC_ITALIC_LABEL, WC_STATIC, "기울임"},
    {kLabel, 0, 19, 89, 15, 8, IDC_UNDERLINE_LABEL, WC_STATIC, "밑줄"},
    {kList, 0, 37, 85, 50, 44, IDC_UNDERLINE, WC_COMBOBOX, ""},
    {kList, 0, 37, 101, 50, 44, IDC_ITALIC, WC_COMBOBOX, ""},
    {kChild | BS_AUTORADIOBUTTON, 0, 22, 15, 50, 10, IDC_NEW_FONT, WC_BUTTON, "새 글꼴"},
    {kChild | BS_AUTORADIOBUTTON, 0, 81, 15, 48, 10, IDC_BASIC_FONT, WC_BUTTON, "기본 글꼴 "},
    {kGroupBox, 0, 6, 6, 143, 23, IDC_STATIC, WC_BUTTON, ""},
    {kChild | SS_OWNERDRAW, 0, 113, 49, 21, 16, IDC_CANVAS, WC_STATIC, ""},
    {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 106, 79, 32, 10, IDC_ASCII, WC_BUTTON, "영숫자 "},
    {kGroupBox, 0, 105, 40, 38, 31, IDC_STATIC, WC_BUTTON, ""},
};

// The same controls, the ASCII box right after the Hangul box and without
// the last group box; the canvas is hidden.
constexpr DialogItemTemplate kMainEnglish[] = {
    {kMakeButton, 0, 6, 220, 68, 20, IDOK, WC_BUTTON, "Make"},
    {kMakeButton, 0, 79, 220, 68, 20, IDCANCEL, WC_BUTTON, "Close"},
    {kGroupBox, 0, 6, 30, 83, 89, IDC_STATIC, WC_BUTTON, "Style"},
    {kGroupBox, 0, 6, 123, 142, 74, IDC_PREVIEW_GROUP, WC_BUTTON, "Preview"},
    {kGroupBox, 0, 19, 134, 115, 53, IDC_PREVIEW_FRAME, WC_BUTTON, ""},
    {kChild | WS_BORDER, 0, 6, 202, 141, 14, IDC_PROGRESS, PROGRESS_CLASS, "Progress1"},
    {kList, 0, 31, 53, 50, 47, IDC_SIZE, WC_COMBOBOX, ""},
    {kList, 0, 31, 69, 50, 44, IDC_WEIGHT, WC_COMBOBOX, ""},
    {kLabel, 0, 13, 57, 15, 8, IDC_SIZE_LABEL, WC_STATIC, "Size"},
    {kLabel, 0, 13, 73, 15, 8, IDC_WEIGHT_LABEL, WC_STATIC, "Bold"},
    {kChild | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT, 0, 31, 39, 50, 109, IDC_FONT, WC_COMBOBOX, ""},
    {kChild | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_TOP, WS_EX_RTLREADING, 99, 63, 37, 10, IDC_HANGUL, WC_BUTTON,
     "Korean"},
    {kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 99, 49, 39, 10, IDC_ASCII, WC_BUTTON, "ASCII"},
    {kLabel, 0, 13, 41, 15, 8, IDC_FONT_LABEL, WC_STATIC, "Font"},
    {kGroupBox, 0, 90, 30, 58, 89, IDC_RANGE_GROUP, WC_BUTTON, "Modify Range"},
    {kLabel, 0, 13, 102, 16, 8, IDC_ITALIC_LABEL, WC_STATIC, "Italic"},
    {kLabel, 0, 13, 87, 16, 8, IDC_UNDERLINE_LABEL, WC_STATIC, "line"},
    {kList, 0, 31, 85, 50, 44, IDC_UNDERLINE, WC_COMBOBOX, ""},
    {kList, 0, 31, 101, 50, 44, IDC_ITALIC, WC_COMBOBOX, ""},
    {kChild | BS_AUTORADIOBUTTON, 0, 22, 15, 50, 10, IDC_NEW_FONT, WC_BUTTON, "New Font"},
    {kChild | BS_AUTORADIOBUTTON, 0, 81, 15, 48, 10, IDC_BASIC_FONT, WC_BUTTON, "Basic Font"},
    {kGroupBox, 0, 6, 6, 141, 23, IDC_STATIC, WC_BUTTON, ""},
    {WS_CHILD | SS_OWNERDRAW, 0, 107, 87, 20, 20, IDC_CANVAS, WC_STATIC, ""},
};

// There is no button here; the close box comes from WS_SYSMENU in the kDialogs entry.
constexpr DialogItemTemplate kAbout[] = {
    {kLabel, 0, 7, 28, 138, 8, IDC_STATIC, WC_STATIC, kCopyright},
    {kLabel, 0, 7, 15, 139, 8, IDC_STATIC, WC_STATIC, "KIRAV Q7 Typoran  Version 1.0"},
};

// Dialog units scale with the font, so another face or point size resizes every control along with
// the frame. The frame must also hold its rows: the Korean buttons end at 227 + 20 = 247 of 257
// units, the English ones at 220 + 20 = 240 of 250.
constexpr DialogTemplate kDialogs[] = {
    {IDD_MAIN, LANG_KOREAN_KOREA, kMainStyle, WS_EX_APPWINDOW, 155, 257, "KIRAV Q7 타이포란 Ver 1.0", 9, "굴림",
     DEFAULT_CHARSET, kMainKorean},
    {IDD_MAIN, LANG_ENGLISH_US, kMainStyle, WS_EX_APPWINDOW, 154, 250, "KIRAV Q7 Typoran", 9, "??", DEFAULT_CHARSET,
     kMainEnglish},
    {IDD_ABOUTBOX, LANG_KOREAN_KOREA, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0, 153, 43,
     "About KIRAV Q7 Typoran", 9, "굴림", DEFAULT_CHARSET, kAbout},
};
// Stops the build when a row is added or dropped without updating the count; it does not notice
// reordered or altered rows.
static_assert(std::size(kMainKorean) == 24 && std::size(kMainEnglish) == 23);

// The items of the four option lists, sent as CB_ADDSTRING while the main
// dialog initialises. "밑줄 " ends in a blank.
constexpr DialogInitItem kMainInitKorean[] = {
    {IDC_SIZE, CB_ADDSTRING, "21"},        {IDC_SIZE, CB_ADDSTRING, "22"},         {IDC_SIZE, CB_ADDSTRING, "23"},
    {IDC_SIZE, CB_ADDSTRING, "24"},        {IDC_SIZE, CB_ADDSTRING, "25"},         {IDC_SIZE, CB_ADDSTRING, "26"},
    {IDC_SIZE, CB_ADDSTRING, "27"},        {IDC_WEIGHT, CB_ADDSTRING, "보통"},     {IDC_WEIGHT, CB_ADDSTRING, "굵게"},
    {IDC_UNDERLINE, CB_ADDSTRING, "보통"}, {IDC_UNDERLINE, CB_ADDSTRING, "밑줄 "}, {IDC_ITALIC, CB_ADDSTRING, "보통"},
    {IDC_ITALIC, CB_ADDSTRING, "기울게"},
};

// Item order matches the Korean list and must stay so, because selections are made by index and
// these lists are unsorted: weight index 1 is "Bold" here and "굵게" there, and size index 3 is "24"
// in both.
constexpr DialogInitItem kMainInitEnglish[] = {
    {IDC_SIZE, CB_ADDSTRING, "21"},
    {IDC_SIZE, CB_ADDSTRING, "22"},
    {IDC_SIZE, CB_ADDSTRING, "23"},
    {IDC_SIZE, CB_ADDSTRING, "24"},
    {IDC_SIZE, CB_ADDSTRING, "25"},
    {IDC_SIZE, CB_ADDSTRING, "26"},
    {IDC_SIZE, CB_ADDSTRING, "27"},
    {IDC_WEIGHT, CB_ADDSTRING, "Normal"},
    {IDC_WEIGHT, CB_ADDSTRING, "Bold"},
    {IDC_UNDERLINE, CB_ADDSTRING, "Normal"},
    {IDC_UNDERLINE, CB_ADDSTRING, "Underline"},
    {IDC_ITALIC, CB_ADDSTRING, "Normal"},
    {IDC_ITALIC, CB_ADDSTRING, "Italic"},
};

// The About box has no lists and so no entry. IDC_FONT gets no items here either, as its faces
// depend on what is installed.
constexpr DialogInitData kDialogInit[] = {
    {IDD_MAIN, LANG_KOREAN_KOREA, kMainInitKorean},
    {IDD_MAIN, LANG_ENGLISH_US, kMainInitEnglish},
};

}  // namespace

// Callers get a view of static arrays and own nothing.
std::span<const DialogTemplate> Dialogs() { return kDialogs; }
std::span<const DialogInitData> DialogInit() { return kDialogInit; }

}  // namespace typoran::resources
