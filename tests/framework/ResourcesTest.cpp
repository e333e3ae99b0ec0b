// The program's resources as the dialogs built from them show them: every
// control of both main templates with its id, class, styles, text and
// pixel rectangle; the About box; the strings, the list items, the icon
// and the version record; and the language a lookup takes.

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstring>
#include <map>
#include <span>

#include "platform/framework/Icons.h"
#include "platform/framework/Resources.h"
#include "platform/framework/TemplateDialogs.h"
#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

// One row of the expected layout: everything the parameterised test compares for one child window.
// Text is UTF-8, and the rectangle is in dialog units that the test scales to pixels itself. Ids
// may repeat, as -1 does for the group boxes, so a row is matched by its position and not by its
// id.
struct ExpectedControl {
    int id;
    const char* className;
    DWORD style;  // beyond WS_CHILD
    DWORD exStyle;
    const char* text;
    int x, y, cx, cy;  // dialog units
};

// The style sets below leave out WS_CHILD, which the test adds to every row before comparing. The
// comparison is of the whole style word, so one bit too many fails as surely as one missing.
constexpr DWORD V = WS_VISIBLE;
constexpr DWORD kList = V | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST;
constexpr DWORD kLabel = V | WS_GROUP | SS_LEFT;
// Unlike the option lists, the face list has an editable field and sorts its items.
constexpr DWORD kFaceList = V | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT;

// Rows stand in the order of the dialog's child list; moving one breaks the match even if its
// values are right. Trailing spaces in the texts count, as in "변환범위 ".
const ExpectedControl kKorean[] = {
    {1, "Button", V | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, "글꼴만들기", 6, 227, 68, 20},
    {2, "Button", V | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, "닫기", 81, 227, 68, 20},
    {-1, "Button", V | BS_GROUPBOX, 0, "모양", 6, 30, 89, 89},
    {1019, "Button", V | BS_GROUPBOX, 0, "미리보기", 6, 123, 143, 78},
    {1008, "Button", V | BS_GROUPBOX, 0, "", 13, 135, 129, 53},
    {1000, "msctls_progress32", V | WS_BORDER, 0, "Progress1", 6, 206, 143, 14},
    {1001, "ComboBox", kList, 0, "", 37, 53, 50, 47},
    {1003, "ComboBox", kList, 0, "", 37, 69, 50, 44},
    {1014, "Static", kLabel, 0, "크기", 19, 57, 15, 8},
    {1015, "Static", kLabel, 0, "굵기", 19, 73, 15, 8},
    {1009, "ComboBox", kFaceList, 0, "", 37, 37, 50, 109},
    {1004, "Button", V | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_TOP, WS_EX_RTLREADING, "한글", 106, 93, 30, 10},
    {1013, "Static", kLabel, 0, "글꼴", 19, 41, 15, 8},
    {1018, "Button", V | BS_GROUPBOX, 0, "변환범위 ", 99, 30, 50, 89},
    {1017, "Static", kLabel, 0, "기울임", 13, 103, 22, 8},
    {1016, "Static", kLabel, 0, "밑줄", 19, 89, 15, 8},
    {1005, "ComboBox", kList, 0, "", 37, 85, 50, 44},
    {1007, "ComboBox", kList, 0, "", 37, 101, 50, 44},
    {1022, "Button", V | BS_AUTORADIOBUTTON, 0, "새 글꼴", 22, 15, 50, 10},
    {1023, "Button", V | BS_AUTORADIOBUTTON, 0, "기본 글꼴 ", 81, 15, 48, 10},
    {-1, "Button", V | BS_GROUPBOX, 0, "", 6, 6, 143, 23},
    {1025, "Static", V | SS_OWNERDRAW, 0, "", 113, 49, 21, 16},
    {1006, "Button", V | WS_TABSTOP | BS_AUTOCHECKBOX, 0, "영숫자 ", 106, 79, 32, 10},
    {-1, "Button", V | BS_GROUPBOX, 0, "", 105, 40, 38, 31},
};

// Not a translation of the Korean rows alone: positions and sizes differ, control 1006 stands
// right after 1004, and there are 23 rows instead of 24 because one untitled group box is absent.
const ExpectedControl kEnglish[] = {
    {1, "Button", V | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, "Make", 6, 220, 68, 20},
    {2, "Button", V | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, "Close", 79, 220, 68, 20},
    {-1, "Button", V | BS_GROUPBOX, 0, "Style", 6, 30, 83, 89},
    {1019, "Button", V | BS_GROUPBOX, 0, "Preview", 6, 123, 142, 74},
    {1008, "Button", V | BS_GROUPBOX, 0, "", 19, 134, 115, 53},
    {1000, "msctls_progress32", V | WS_BORDER, 0, "Progress1", 6, 202, 141, 14},
    {1001, "ComboBox", kList, 0, "", 31, 53, 50, 47},
    {1003, "ComboBox", kList, 0, "", 31, 69, 50, 44},
    {1014, "Static", kLabel, 0, "Size", 13, 57, 15, 8},
    {1015, "Static", kLabel, 0, "Bold", 13, 73, 15, 8},
    {1009, "ComboBox", kFaceList, 0, "", 31, 39, 50, 109},
    {1004, "Button", V | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_TOP, WS_EX_RTLREADING, "Korean", 99, 63, 37, 10},
    {1006, "Button", V | WS_TABSTOP | BS_AUTOCHECKBOX, 0, "ASCII", 99, 49, 39, 10},
    {1013, "Static", kLabel, 0, "Font", 13, 41, 15, 8},
    {1018, "Button", V | BS_GROUPBOX, 0, "Modify Range", 90, 30, 58, 89},
    {1017, "Static", kLabel, 0, "Italic", 13, 102, 16, 8},
    {1016, "Static", kLabel, 0, "line", 13, 87, 16, 8},
    {1005, "ComboBox", kList, 0, "", 31, 85, 50, 44},
    {1007, "ComboBox", kList, 0, "", 31, 101, 50, 44},
    {1022, "Button", V | BS_AUTORADIOBUTTON, 0, "New Font", 22, 15, 50, 10},
    {1023, "Button", V | BS_AUTORADIOBUTTON, 0, "Basic Font", 81, 15, 48, 10},
    {-1, "Button", V | BS_GROUPBOX, 0, "", 6, 6, 141, 23},
    {1025, "Static", SS_OWNERDRAW, 0, "", 107, 87, 20, 20},  // hidden
};

// One language of the main template. The client size is already in pixels, worked out from the
// dialog units: 155 wide gives (155 * 7 + 2) / 4 = 271, and 257 high gives (257 * 14 + 4) / 8 =
// 450. The span only refers to its table, which must therefore outlive the registered tests; both
// tables are namespace constants.
struct TemplateCase {
    const char* language;
    const char* caption;
    int clientWidth, clientHeight;  // 155 x 257 and 154 x 250 dialog units
    std::span<const ExpectedControl> controls;
};

// Returns a copy of the child list, taken under the lock that guards the window structures, so
// that callers can walk it and call window functions without holding the lock. The handles in it
// are of use only while the dialog lives.
std::vector<WindowHandle*> ChildrenOf(const CWnd& dialog) {
    std::lock_guard lock(typoran::platform::framework::WindowsLock());
    return dialog.m_hWnd->children;
}

// GetWindowRect answers in screen coordinates and ScreenToClient moves a single point, so both
// corners are converted separately. Width and height are unchanged by the shift, and the result no
// longer depends on where the dialog stands on the screen.
RECT ClientRectOf(const CWnd& dialog, HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
    ScreenToClient(dialog.m_hWnd, &topLeft);
    ScreenToClient(dialog.m_hWnd, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

// GoogleTest finds this by the argument's type and shows the language in its messages instead of
// the raw bytes of the struct.
void PrintTo(const TemplateCase& c, std::ostream* out) { *out << c.language; }

class MainTemplate : public ::testing::TestWithParam<TemplateCase> {};

// The template font, 굴림 in Korean and "??" in English, resolves to the
// Korean face of the test fonts, NanumGothic at 9 points (12 pixels),
// whose base units are 7 x 14 pixels: x / 4 * 7 and y / 8 * 14.
TEST_P(MainTemplate, HoldsEveryControlWithItsIdClassStylesTextAndPixelRectangle) {
    const TemplateCase& expected = GetParam();
    // Must come before the dialog, because the template is looked up by the language in force at
    // creation. Declared first, it is also destroyed last, so the variables go back only after the
    // dialog is gone.
    ScopedLanguage language(expected.language);
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));

    EXPECT_EQ(WindowText(dialog.m_hWnd), expected.caption);
    // The font may report its family under its English or its Korean name, and either is accepted.
    // Every pixel figure below rests on this font's base units, so if another face was chosen,
    // this line tells why the rectangles are off.
    const std::string family = QFontInfo(WidgetOf(dialog)->font()).family().toStdString();
    EXPECT_TRUE(family == "NanumGothic" || family == "나눔고딕") << family;
    RECT client{};
    dialog.GetClientRect(&client);
    EXPECT_EQ(client.right, expected.clientWidth);
    EXPECT_EQ(client.bottom, expected.clientHeight);
    EXPECT_EQ(dialog.GetStyle(), WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.GetExStyle(), WS_EX_APPWINDOW);

    const auto children = ChildrenOf(dialog);
    // Stops the test on a mismatch, since the loop indexes the expected rows by the child's
    // position and would otherwise read past their end.
    ASSERT_EQ(children.size(), expected.controls.size());
    for (std::size_t i = 0; i < children.size(); ++i) {
        const ExpectedControl& control = expected.controls[i];
        HWND window = children[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + ", control " + std::to_string(control.id));
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_EQ(GetDlgCtrlID(window), control.id);
        EXPECT_STREQ(className, control.className);
        EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_STYLE)), WS_CHILD | control.style);
        EXPECT_EQ(DWORD(GetWindowLongA(window, GWL_EXSTYLE)), control.exStyle);
        EXPECT_EQ(WindowText(window), control.text);
        // A child counts as visible only if its parent is too, so this comparison with the
        // control's own bit relies on the dialog having WS_VISIBLE, as checked above.
        EXPECT_EQ(bool(IsWindowVisible(window)), bool(control.style & WS_VISIBLE));

        const RECT rect = ClientRectOf(dialog, window);
        // Adding half the divisor before dividing rounds to the nearest pixel. For the Korean size
        // list at 37, 53 this gives (259 + 2) / 4 = 65 and (742 + 4) / 8 = 93, where plain
        // division would give 64 and 92.
        const int x = (control.x * 7 + 2) / 4, y = (control.y * 14 + 4) / 8;
        const int cx = (control.cx * 7 + 2) / 4, cy = (control.cy * 14 + 4) / 8;
        EXPECT_EQ(rect.left, x);
        EXPECT_EQ(rect.top, y);
        EXPECT_EQ(rect.right - rect.left, cx);
        // Only the height is treated differently; a combo box's position and width must match its
        // row exactly like any other control's.
        if (std::strcmp(control.className, "ComboBox") == 0) {
            // The template's height is the dropped list's; the control
            // shows its closed field.
            EXPECT_LT(rect.bottom - rect.top, cy);
            // 14 pixels is one line of the template font, 8 dialog units. For the size list, 47
            // units high, the closed field must thus be at least 14 and less than (47 * 14 + 4) /
            // 8 = 82 pixels.
            EXPECT_GE(rect.bottom - rect.top, 14);
        } else {
            EXPECT_EQ(rect.bottom - rect.top, cy);
        }
    }
}

// The last argument names each case by the first two letters of its language, "ko" or "en",
// because test names cannot hold the hyphen and dot of "ko_KR.UTF-8".
INSTANTIATE_TEST_SUITE_P(BothLanguages, MainTemplate,
                         ::testing::Values(TemplateCase{"ko_KR.UTF-8", "KIRAV Q7 타이포란 Ver 1.0", 271, 450, kKorean},
                                           TemplateCase{"en_US.UTF-8", "KIRAV Q7 Typoran", 270, 438, kEnglish}),
                         [](const auto& info) { return std::string(info.param.language).substr(0, 2); });

// The expected items of one list in both languages, in UTF-8 and in list order; a trailing space,
// as in "밑줄 ", is part of the item.
struct ListItems {
    int id;
    std::vector<const char*> korean, english;
};

TEST(MainTemplate, InitialisationFillsTheFourOptionListsInOrderWithoutSelectingAndLeavesTheFaceListEmpty) {
    const ListItems lists[] = {
        {IDC_SIZE, {"21", "22", "23", "24", "25", "26", "27"}, {"21", "22", "23", "24", "25", "26", "27"}},
        {IDC_WEIGHT, {"보통", "굵게"}, {"Normal", "Bold"}},
        {IDC_UNDERLINE, {"보통", "밑줄 "}, {"Normal", "Underline"}},
        {IDC_ITALIC, {"보통", "기울게"}, {"Normal", "Italic"}},
    };
    for (const char* lang : {"ko_KR.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(lang);
        // Set anew in each round and before the dialog is created, since the items are those of
        // the language at that moment.
        ScopedLanguage language(lang);
        CDialog dialog(IDD_MAIN);
        ASSERT_TRUE(dialog.Create(IDD_MAIN));
        for (const ListItems& list : lists) {
            const auto& items = std::string(lang).starts_with("ko") ? list.korean : list.english;
            auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(list.id));
            // An equal count is required before the items are read, so that the loop asks for no
            // index the list lacks.
            ASSERT_EQ(combo->GetCount(), int(items.size()));
            for (std::size_t i = 0; i < items.size(); ++i) {
                std::string text;
                combo->GetLBText(int(i), text);
                // GetLBText gives the bytes of code page 949, so the expected text is converted
                // rather than the one read. WindowText goes the other way and returns UTF-8.
                EXPECT_EQ(text, Cp949(items[i]));
            }
            // CB_ERR stands for no selection: filling a list must not pick its first item.
            EXPECT_EQ(combo->GetCurSel(), CB_ERR);
        }
        EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(IDC_FONT))->GetCount(), 0);
    }
}

TEST(AboutTemplate, IsTheSameInEveryLanguageAndHoldsTwoLabelsWithoutAButton) {
    for (const char* lang : {"ko_KR.UTF-8", "en_US.UTF-8"}) {
        SCOPED_TRACE(lang);
        ScopedLanguage language(lang);
        CDialog about(IDD_ABOUTBOX);
        ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
        EXPECT_EQ(WindowText(about.m_hWnd), "About KIRAV Q7 Typoran");
        // Not WS_VISIBLE in the template: a modeless About box stays hidden.
        EXPECT_EQ(about.GetStyle(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        RECT client{};
        about.GetClientRect(&client);
        // The same rounding as for the main template: 153 units wide gives 268 pixels, and 43 high
        // gives 75.
        EXPECT_EQ(client.right, (153 * 7 + 2) / 4);
        EXPECT_EQ(client.bottom, (43 * 14 + 4) / 8);
        const auto children = ChildrenOf(about);
        // Both labels are read by index below, so any other count ends the test here. It also
        // shows that there is no button, as the two children are then both labels.
        ASSERT_EQ(children.size(), 2u);
        for (HWND label : children) {
            EXPECT_EQ(GetDlgCtrlID(label), IDC_STATIC);
            EXPECT_EQ(DWORD(GetWindowLongA(label, GWL_STYLE)), WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT);
        }
        EXPECT_EQ(WindowText(children[0]).rfind("Copyright", 0), 0u);
        EXPECT_EQ(WindowText(children[1]), "KIRAV Q7 Typoran  Version 1.0");
    }
}

// One string id with its text in each language, written in UTF-8 and compared in code page 949.
struct StringCase {
    UINT id;
    const char* korean;
    const char* english;
};

// The texts are compared byte for byte, trailing spaces included, as in 108 and 112. String 111 is
// empty in both languages.
TEST(StringTable, HoldsEveryStringExactlyInBothLanguages) {
    const StringCase strings[] = {
        {101, "Q7 타이포란 정보(&A)...", "Q7 Typoran(&A)..."},
        {102, "폰트옵션", "Style"},
        {103, "글꼴:", "Font"},
        {104, "크기:", "Size"},
        {105, "굵기:", "Bold"},
        {106, "밑줄:", "Underline"},
        {107, "기울임:", "Italic"},
        {108, "변환범위 ", "Modify Range"},
        {109, "미리보기", "Preview"},
        {110, "글꼴 만들기", "Making Font"},
        {111, "", ""},
        {112, "영숫자  ", "ASCII"},
        {113, "종료", "CANCEL"},
        {114, "한글", "Korea"},
        {115, "새 글꼴 만들기", "New Making Font"},
        {116, "기존 글꼴 만들기", "Basic Making Font"},
    };
    for (const StringCase& string : strings) {
        SCOPED_TRACE(string.id);
        {
            // The inner block ends the Korean setting before the English one begins, so each
            // restores the environment it found and the two never overlap.
            ScopedLanguage language("ko_KR.UTF-8");
            EXPECT_EQ(LoadResourceString(string.id), Cp949(string.korean));
        }
        ScopedLanguage language("en_US.UTF-8");
        EXPECT_EQ(LoadResourceString(string.id), Cp949(string.english));
    }
    char buffer[8];
    ScopedLanguage language("ko_KR.UTF-8");
    // The length is in bytes without the terminator: two Hangul syllables take two bytes each in
    // code page 949, which makes 4 and fits the buffer of 8.
    EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), 113, buffer, sizeof buffer), 4);  // 종료: two characters
    EXPECT_EQ(LoadStringA(AfxGetResourceHandle(), 111, buffer, sizeof buffer), 0);
}

// The three variables as one test sets them, null for unset and "" for set but empty, and whether
// the Korean resources are then expected.
struct LanguageCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool korean;
};

// Keeps an unset variable apart from an empty one in the messages: null prints as unset, an empty
// value as a pair of quotes.
void PrintTo(const LanguageCase& c, std::ostream* out) {
    const auto shown = [](const char* value) {
        return value != nullptr ? "\"" + std::string(value) + "\"" : std::string("unset");
    };
    *out << "LC_ALL " << shown(c.lcAll) << ", LC_MESSAGES " << shown(c.lcMessages) << ", LANG " << shown(c.lang);
}

class ResourceLanguage : public ::testing::TestWithParam<LanguageCase> {};

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides: Korean when it starts with "ko".
TEST_P(ResourceLanguage, FollowsTheFirstLanguageVariableSet) {
    const LanguageCase& c = GetParam();
    // Sets all three variables, unsetting those that are null, so that nothing from the machine's
    // own environment can decide the outcome.
    ScopedLanguage language(c.lcAll, c.lcMessages, c.lang);
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    EXPECT_EQ(WindowText(dialog.m_hWnd), c.korean ? "KIRAV Q7 타이포란 Ver 1.0" : "KIRAV Q7 Typoran");
    // A string is looked up as well as a dialog, to show that both kinds of resource follow the
    // same choice of language.
    EXPECT_EQ(LoadResourceString(IDS_CLOSE), Cp949(c.korean ? "종료" : "CANCEL"));
    // The About box, the icon and the version record serve every language.
    CDialog about(IDD_ABOUTBOX);
    ASSERT_TRUE(about.Create(IDD_ABOUTBOX));
    EXPECT_EQ(WindowText(about.m_hWnd), "About KIRAV Q7 Typoran");
    EXPECT_NE(LoadIconA(AfxGetResourceHandle(), IDR_MAINFRAME), nullptr);
    ASSERT_NE(typoran::platform::FindVersionRecord(ProgramResources()), nullptr);
}

// The first three rows let each variable decide in turn. The fourth shows that empty values are
// passed over and that a bare "ko" is enough. In the fifth an English LC_ALL beats a Korean LANG,
// and the last two show that "C" and no setting at all give English.
INSTANTIATE_TEST_SUITE_P(Variables, ResourceLanguage,
                         ::testing::Values(LanguageCase{"ko_KR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", true},
                                           LanguageCase{nullptr, "ko_KR.UTF-8", "en_US.UTF-8", true},
                                           LanguageCase{nullptr, nullptr, "ko_KR.UTF-8", true},
                                           LanguageCase{"", "", "ko", true},
                                           LanguageCase{"en_US.UTF-8", nullptr, "ko_KR.UTF-8", false},
                                           LanguageCase{"C", nullptr, nullptr, false},
                                           LanguageCase{nullptr, nullptr, nullptr, false}));

TEST(ProgramIcon, IsOneSixteenPixelImageOfThirtyTwoBitsThatLoadsOnce) {
    const IconResource* icon = typoran::platform::FindIcon(ProgramResources(), IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width, 16);
    EXPECT_EQ(icon->height, 16);
    EXPECT_EQ(icon->bitsPerPixel, 32);
    HICON loaded = LoadIconA(AfxGetResourceHandle(), IDR_MAINFRAME);
    // Loading the icon again must give the very same handle, not merely an equal picture.
    EXPECT_EQ(loaded, LoadIconA(AfxGetResourceHandle(), IDR_MAINFRAME));
    const QImage image = typoran::platform::framework::ImageOfIcon(loaded);
    EXPECT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);    // clear corners
    EXPECT_EQ(qAlpha(image.pixel(8, 8)), 255);  // an opaque picture
}

TEST(VersionRecord, HoldsItsValues) {
    const VersionRecord* version = typoran::platform::FindVersionRecord(ProgramResources());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, LANG_KOREAN_KOREA);
    EXPECT_EQ(version->codePage, 1200);
    // Plain arrays do not compare by their elements, so both sides are made into vectors, which
    // also checks the length and prints the values on failure.
    EXPECT_EQ(std::vector<WORD>(std::begin(version->fileVersion), std::end(version->fileVersion)),
              (std::vector<WORD>{1, 0, 0, 0}));
    EXPECT_EQ(std::vector<WORD>(std::begin(version->productVersion), std::end(version->productVersion)),
              (std::vector<WORD>{1, 0, 0, 0}));
    // Gathered by key, so the order of the strings in the record does not matter. Reading a key
    // that is absent yields an empty string, which fails its comparison instead of ending the
    // test.
    std::map<std::string, std::string> strings;
    for (const VersionString& string : version->strings) strings[string.key] = string.value;
    EXPECT_EQ(strings["FileVersion"], "1, 0, 0, 0");
    EXPECT_EQ(strings["ProductVersion"], "1, 0, 0, 0");
    EXPECT_EQ(strings["FileDescription"], "KIRAV Q7 Typoran ");
    EXPECT_EQ(strings["InternalName"], "Q7타이포란");
    EXPECT_EQ(strings["ProductName"], "KIRAV Q7타이포란");
    EXPECT_EQ(strings["OriginalFilename"], "Typoran.EXE");
    // An absent entry fails here too: the search in an empty string gives npos, not 0.
    EXPECT_EQ(strings["LegalCopyright"].rfind("Copyright", 0), 0u);
}

// The expected name is that of the test executable itself, so renaming the build target means
// changing it here.
TEST(ApplicationTitle, IsTheProgramFileNameWithoutItsExtension) {
    EXPECT_STREQ(AfxGetAppName(), "typoran_framework_tests");
}

}  // namespace
