// The standard controls behave as the platform's do where the application
// relies on it: sorted and unsorted combo boxes and their messages, the
// radio group and the check boxes, the progress bar's steps, the hidden
// and the owner-drawn static, and right-to-left reading.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/kernel/ListOrder.h"
#include "platform/kernel/WideText.h"
#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

std::vector<std::string> Items(const CComboBox& combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo.GetCount(); ++i) {
        std::string text;
        combo.GetLBText(i, text);
        items.push_back(Utf8(text));
    }
    return items;
}

class MainDialog : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dialog.Create(IDD_MAIN)); }
    CComboBox& Combo(int id) { return *static_cast<CComboBox*>(dialog.GetDlgItem(id)); }
    CButton& Button(int id) { return *static_cast<CButton*>(dialog.GetDlgItem(id)); }
    void Click(int id) {
        QWidget* widget = ControlWidget(dialog, id);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(4, widget->height() / 2));
    }
    ScopedLanguage language{"ko_KR.UTF-8"};
    CDialog dialog{IDD_MAIN};
};

using ComboBoxes = MainDialog;

struct SortCase {
    std::vector<const char*> added;
    std::vector<int> indices;         // what each CB_ADDSTRING gave
    std::vector<std::string> sorted;  // the list afterwards
};

TEST_F(ComboBoxes, ASortedListInsertsEachItemAtItsPlaceWithoutRegardToCase) {
    const SortCase cases[] = {
        {{"b", "A", "a", "C", "가", "B"}, {0, 0, 1, 3, 4, 3}, {"A", "a", "b", "B", "C", "가"}},
        {{"굴림", "바탕", "@굴림", "Arial"}, {0, 1, 0, 1}, {"@굴림", "Arial", "굴림", "바탕"}},
        {{"Noto Sans CJK KR", "Noto Sans", "noto serif"}, {0, 0, 2}, {"Noto Sans", "Noto Sans CJK KR", "noto serif"}},
    };
    for (const SortCase& c : cases) {
        CDialog fresh(IDD_MAIN);
        ASSERT_TRUE(fresh.Create(IDD_MAIN));
        auto& faces = *static_cast<CComboBox*>(fresh.GetDlgItem(IDC_FONT));
        std::vector<int> indices;
        for (const char* item : c.added) indices.push_back(faces.AddString(Cp949(item).c_str()));
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(Items(faces), c.sorted);
        EXPECT_EQ(faces.GetCurSel(), CB_ERR);  // adding selects nothing
    }
}

// The sorted list's order is the one Qt's case-insensitive compare gives:
// both fold every character a list can hold (each of code page 949) alike.
TEST(ListOrder, FoldsEveryCharacterOfCodePage949AsQtDoes) {
    int characters = 0;
    auto check = [&](const std::string& bytes) {
        bool invalid = false;
        const auto units = typoran::platform::DecodeToUtf16(949, bytes, &invalid);
        if (!units || invalid || units->size() != 1) return;
        ++characters;
        const char16_t unit = (*units)[0];
        EXPECT_EQ(int(typoran::platform::ListCaseFolded(unit)), int(QChar(unit).toCaseFolded().unicode()))
            << "U+" << std::hex << int(unit);
    };
    for (int byte = 1; byte < 0x80; ++byte) check(std::string(1, char(byte)));
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x41; trail <= 0xFE; ++trail) check(std::string{char(lead), char(trail)});
    EXPECT_EQ(characters, 127 + 17'048);  // ASCII, KS X 1001 and the extension
}

TEST_F(ComboBoxes, AnUnsortedListKeepsTheOrderOfAdding) {
    EXPECT_EQ(Items(Combo(IDC_WEIGHT)), (std::vector<std::string>{"보통", "굵게"}));
    EXPECT_EQ(Combo(IDC_WEIGHT).AddString("Aaa"), 2);
    EXPECT_EQ(Items(Combo(IDC_WEIGHT)).back(), "Aaa");
}

TEST_F(ComboBoxes, SelectionMessagesKeepTheirMeaning) {
    CComboBox& sizes = Combo(IDC_SIZE);
    EXPECT_EQ(sizes.SetCurSel(3), 3);
    EXPECT_EQ(sizes.GetCurSel(), 3);
    EXPECT_EQ(WindowText(sizes.m_hWnd), "24");  // a drop-down list's text is its selected item
    EXPECT_EQ(sizes.SetCurSel(7), CB_ERR);      // past the end: no selection
    EXPECT_EQ(sizes.GetCurSel(), CB_ERR);
    EXPECT_EQ(WindowText(sizes.m_hWnd), "");
    EXPECT_EQ(sizes.SelectString(-1, "2"), 0);  // the first from the top
    EXPECT_EQ(sizes.SelectString(0, "2"), 1);   // the first after item 0
    EXPECT_EQ(sizes.SelectString(6, "21"), 0);  // round to the top
    EXPECT_EQ(sizes.SelectString(-1, "3"), CB_ERR);
    EXPECT_EQ(sizes.GetCurSel(), 0);  // a failed search leaves the selection
    EXPECT_EQ(sizes.GetLBTextLen(6), 2);
    EXPECT_EQ(sizes.GetLBTextLen(7), CB_ERR);
    // A drop-down list has no edit field to take a text.
    EXPECT_FALSE(SetWindowTextA(sizes.m_hWnd, "99"));
    EXPECT_EQ(WindowText(sizes.m_hWnd), "21");
}

TEST_F(ComboBoxes, ADropDownComboBoxsTextIsItsEditField) {
    CComboBox& faces = Combo(IDC_FONT);
    const std::string gulim = Cp949("굴림");
    faces.AddString(gulim.c_str());
    faces.SetWindowText(Cp949("바탕").c_str());
    EXPECT_EQ(WindowText(faces.m_hWnd), "바탕");
    EXPECT_EQ(faces.GetCurSel(), CB_ERR);
    faces.SetCurSel(0);
    EXPECT_EQ(WindowText(faces.m_hWnd), "굴림");
    char bytes[16] = {};
    EXPECT_EQ(faces.GetLBText(0, bytes), 4);
    EXPECT_EQ(std::string(bytes), gulim);  // the bytes as they were added
}

struct DropCase {
    const char* name;      // added to the face list beside short ones
    int dialogLeft;        // where the dialog stands, from the screen's left edge; -1 at its right edge
    bool widerThanScreen;  // the name alone is
};

// The dropped list of the face combo box shows every name whole, within the
// screen, while the control keeps the rectangle its template gives it.
TEST_F(ComboBoxes, TheDroppedListShowsEveryNameWholeWithinTheScreen) {
    const DropCase cases[] = {
        {"BM EULJIRO10yearslater", 0, false},
        {"Baekmuk Batang", -1, false},
        {"Noto Sans Mono CJK KR ExtraLight Condensed Oblique, a name going on and on, and on and on, and on "
         "and on, and on and on, and on and on, and on and on, and on and on, and on and on, and on and on",
         0, true},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDialog fresh(IDD_MAIN);
        ASSERT_TRUE(fresh.Create(IDD_MAIN));
        QWidget* window = WidgetOf(fresh);
        const QRect screen = window->screen()->availableGeometry();
        window->show();
        window->move(c.dialogLeft >= 0 ? screen.left() + c.dialogLeft : screen.right() - window->width(), screen.top());
        auto& faces = *static_cast<CComboBox*>(fresh.GetDlgItem(IDC_FONT));
        for (const char* name : {"굴림", c.name, "바탕", "나눔스퀘어라운드"}) faces.AddString(Cp949(name).c_str());
        auto* combo = qobject_cast<QComboBox*>(ControlWidget(fresh, IDC_FONT));
        const QRect field = combo->geometry();
        combo->showPopup();
        QAbstractItemView* list = combo->view();
        QWidget* popup = list->window();
        ASSERT_TRUE(RunEventsUntil([&] { return popup->isVisible(); }));
        RunPendingEvents();
        // Within the screen, with any frame the desktop puts round a popup.
        const QRect room = screen.marginsRemoved(popup->windowHandle()->frameMargins());
        const QRect dropped = popup->geometry();
        EXPECT_TRUE(room.contains(dropped)) << "dropped at " << dropped.x() << ", " << dropped.width() << " wide";
        EXPECT_GT(dropped.width(), field.width());
        if (c.widerThanScreen) {
            EXPECT_EQ(dropped.width(), room.width());
        }
        // Each item is drawn whole where the list is as wide as it asks.
        for (int row = 0; row < combo->count(); ++row) {
            if (c.widerThanScreen && combo->itemText(row) == QString::fromUtf8(c.name)) continue;
            EXPECT_GE(list->viewport()->width(), list->sizeHintForIndex(combo->model()->index(row, 0)).width())
                << combo->itemText(row).toStdString();
        }
        EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
        EXPECT_EQ(combo->geometry(), field);
        combo->hidePopup();
    }
}

using Buttons = MainDialog;

TEST_F(Buttons, TheTwoRadioButtonsTickEachOtherOffAndAClickOnTheTickedOneStillClicks) {
    int clicks = 0;
    QObject::connect(qobject_cast<QAbstractButton*>(ControlWidget(dialog, IDC_BASIC_FONT)), &QAbstractButton::clicked,
                     [&] { ++clicks; });
    Button(IDC_NEW_FONT).SetCheck(BST_CHECKED);
    Click(IDC_BASIC_FONT);
    EXPECT_EQ(Button(IDC_BASIC_FONT).GetCheck(), BST_CHECKED);
    EXPECT_EQ(Button(IDC_NEW_FONT).GetCheck(), BST_UNCHECKED);
    Click(IDC_BASIC_FONT);
    EXPECT_EQ(Button(IDC_BASIC_FONT).GetCheck(), BST_CHECKED);
    EXPECT_EQ(clicks, 2);
    // Only a click unticks the others; a message sets one button alone.
    Button(IDC_NEW_FONT).SetCheck(BST_CHECKED);
    EXPECT_EQ(Button(IDC_BASIC_FONT).GetCheck(), BST_CHECKED);
    Button(IDC_NEW_FONT).SetCheck(BST_UNCHECKED);
    EXPECT_EQ(Button(IDC_NEW_FONT).GetCheck(), BST_UNCHECKED);
}

TEST_F(Buttons, AnAutomaticCheckBoxTicksAndUnticksItself) {
    EXPECT_EQ(Button(IDC_ASCII).GetCheck(), BST_UNCHECKED);
    Click(IDC_ASCII);
    EXPECT_EQ(Button(IDC_ASCII).GetCheck(), BST_CHECKED);
    Click(IDC_ASCII);
    EXPECT_EQ(Button(IDC_ASCII).GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(Button(IDOK).GetCheck(), BST_UNCHECKED);  // a push button has no check
}

struct StepCase {
    short minimum, maximum;
    int step, start, steps;
    int position;  // afterwards
};

void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.minimum << "-" << c.maximum << " by " << c.step << " from " << c.start << ", " << c.steps << " steps";
}

class ProgressSteps : public MainDialog, public ::testing::WithParamInterface<StepCase> {};

// A step past the maximum starts over from the minimum, keeping what it
// went past by.
TEST_P(ProgressSteps, StepItAdvancesAndWrapsToTheStart) {
    const StepCase& c = GetParam();
    auto& bar = *static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
    bar.SetRange(c.minimum, c.maximum);
    bar.SetStep(c.step);
    bar.SetPos(c.start);
    for (int i = 0; i < c.steps; ++i) bar.StepIt();
    EXPECT_EQ(bar.GetPos(), c.position);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgressSteps,
                         ::testing::Values(StepCase{0, 100, 10, 0, 10, 100}, StepCase{0, 100, 10, 95, 1, 5},
                                           StepCase{0, 100, 40, 80, 1, 20}, StepCase{0, 11234, 1, 0, 11234, 11234},
                                           StepCase{0, 11234, 1, 11234, 1, 1}, StepCase{10, 20, 3, 19, 1, 12}));

TEST_F(MainDialog, ProgressMessagesGiveTheirPreviousValues) {
    auto& bar = *static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
    EXPECT_EQ(bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 11234)), MAKELRESULT(0, 100));  // 0-100 at first
    EXPECT_EQ(bar.SetStep(1), 10);                                                           // 10 at first
    EXPECT_EQ(bar.StepIt(), 0);
    EXPECT_EQ(bar.StepIt(), 1);
    EXPECT_EQ(bar.GetPos(), 2);
    // The range changes, the position stays.
    bar.SetRange(0, 50);
    EXPECT_EQ(bar.GetPos(), 2);
}

TEST(Statics, TheEnglishCanvasIsHiddenAndTheKoreanOneShowsButDrawsNothing) {
    {
        ScopedLanguage language("en_US.UTF-8");
        CDialog english(IDD_MAIN);
        ASSERT_TRUE(english.Create(IDD_MAIN));
        EXPECT_FALSE(ControlWidget(english, IDC_CANVAS)->isVisible());
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(english.m_hWnd, IDC_CANVAS)));
    }
    ScopedLanguage language("ko_KR.UTF-8");
    CDialog korean(IDD_MAIN);
    ASSERT_TRUE(korean.Create(IDD_MAIN));
    QWidget* canvas = ControlWidget(korean, IDC_CANVAS);
    EXPECT_TRUE(canvas->isVisible());
    const QImage picture = WidgetOf(korean)->grab().toImage();
    const QColor background = WidgetOf(korean)->palette().color(QPalette::Window);
    const QRect area = canvas->geometry();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ASSERT_EQ(picture.pixelColor(x, y), background) << x << ", " << y;
}

TEST(Statics, RightToLeftReadingChangesTheReadingOrderOnlyNotTheLayoutOrTheText) {
    ScopedLanguage language("ko_KR.UTF-8");
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    auto* hangul = qobject_cast<QAbstractButton*>(ControlWidget(dialog, IDC_HANGUL));
    EXPECT_EQ(hangul->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(WindowText(GetDlgItem(dialog.m_hWnd, IDC_HANGUL)), "한글");
    EXPECT_EQ(hangul->text(), QString(QChar(0x202B)) + QString::fromUtf8("한글") + QChar(0x202C));
}

}  // namespace
