#pragma once
// The identifiers of the program's resources: dialog templates (IDD_),
// controls (IDC_), strings (IDS_), menu commands (IDM_) and the icon
// (IDR_). Unnamed labels and group boxes are IDC_STATIC.

inline constexpr int IDC_STATIC = -1;

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_MAIN = 102;

// The icon.
inline constexpr int IDR_MAINFRAME = 128;

// The system menu's About item; system-menu command ids keep their low
// four bits clear.
inline constexpr int IDM_ABOUTBOX = 0x0010;
static_assert((IDM_ABOUTBOX & 0xFFF0) == IDM_ABOUTBOX);

// Strings: the About item of the system menu and the captions of the
// main dialog's controls. There is no string 111.
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDS_STYLE_GROUP = 102;
inline constexpr int IDS_FONT_LABEL = 103;
inline constexpr int IDS_SIZE_LABEL = 104;
inline constexpr int IDS_WEIGHT_LABEL = 105;
inline constexpr int IDS_UNDERLINE_LABEL = 106;
inline constexpr int IDS_ITALIC_LABEL = 107;
inline constexpr int IDS_RANGE_GROUP = 108;
inline constexpr int IDS_PREVIEW_GROUP = 109;
inline constexpr int IDS_MAKE = 110;
inline constexpr int IDS_ASCII = 112;
inline constexpr int IDS_CLOSE = 113;
inline constexpr int IDS_HANGUL = 114;
inline constexpr int IDS_NEW_FONT = 115;
inline constexpr int IDS_BASIC_FONT = 116;

// Controls of the main dialog (IDOK and IDCANCEL are the make and close
// buttons).
inline constexpr int IDC_PROGRESS = 1000;
inline constexpr int IDC_SIZE = 1001;
inline constexpr int IDC_WEIGHT = 1003;
inline constexpr int IDC_HANGUL = 1004;
inline constexpr int IDC_UNDERLINE = 1005;
inline constexpr int IDC_ASCII = 1006;
inline constexpr int IDC_ITALIC = 1007;
inline constexpr int IDC_PREVIEW_FRAME = 1008;
inline constexpr int IDC_FONT = 1009;
inline constexpr int IDC_FONT_LABEL = 1013;
inline constexpr int IDC_SIZE_LABEL = 1014;
inline constexpr int IDC_WEIGHT_LABEL = 1015;
inline constexpr int IDC_UNDERLINE_LABEL = 1016;
inline constexpr int IDC_ITALIC_LABEL = 1017;
inline constexpr int IDC_RANGE_GROUP = 1018;
inline constexpr int IDC_PREVIEW_GROUP = 1019;
inline constexpr int IDC_NEW_FONT = 1022;
inline constexpr int IDC_BASIC_FONT = 1023;
inline constexpr int IDC_CANVAS = 1025;
// The preview window the main dialog makes over IDC_PREVIEW_FRAME.
inline constexpr int IDC_PREVIEW_WND = 0x1234;
