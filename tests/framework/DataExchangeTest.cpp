// Data exchange between controls and members, both ways: DDX_Control
// binds a wrapper, DDX_CBString and DDX_Check move the values.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

class CExchangeDlg : public CDialog {
public:
    CExchangeDlg() : CDialog(IDD_MAIN) {}
    CComboBox m_ComboFont;
    CButton m_CheckHangul;
    std::string m_FaceName;  // code page 949
    int m_HangulCheck = 1;

protected:
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Control(exchange, IDC_FONT, m_ComboFont);
        DDX_Control(exchange, IDC_HANGUL, m_CheckHangul);
        DDX_CBString(exchange, IDC_FONT, m_FaceName);
        DDX_Check(exchange, IDC_HANGUL, m_HangulCheck);
    }
};

// Sorted: Arial, arial Black, Batang, 굴림.
const std::vector<const char*> kFaces = {"굴림", "Batang", "arial Black", "Arial"};

void AddFaces(CExchangeDlg& dialog) {
    for (const char* face : kFaces) dialog.m_ComboFont.AddString(Cp949(face).c_str());
}

TEST(DataExchange, TheFirstExchangeBindsTheWrappersToTheirControls) {
    CExchangeDlg dialog;
    EXPECT_EQ(dialog.m_ComboFont.m_hWnd, nullptr);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));  // OnInitDialog exchanges towards the controls
    EXPECT_EQ(dialog.m_ComboFont.m_hWnd, GetDlgItem(dialog.m_hWnd, IDC_FONT));
    EXPECT_EQ(dialog.m_CheckHangul.m_hWnd, GetDlgItem(dialog.m_hWnd, IDC_HANGUL));
    EXPECT_EQ(CWnd::FromHandle(dialog.m_ComboFont.m_hWnd), &dialog.m_ComboFont);
    // The empty face name went into the empty list's edit field; the box
    // was ticked.
    EXPECT_EQ(WindowText(dialog.m_ComboFont.m_hWnd), "");
    EXPECT_EQ(dialog.m_CheckHangul.GetCheck(), BST_CHECKED);
}

struct ToControlsCase {
    const char* value;
    int selected;          // CB_ERR: none
    const char* editText;  // the edit field afterwards
};

void PrintTo(const ToControlsCase& c, std::ostream* out) { *out << '"' << c.value << '"'; }

class ComboStringToControls : public ::testing::TestWithParam<ToControlsCase> {};

// The first item from the top whose text begins with the value, without
// regard to case; otherwise the value becomes the edit field's text and
// the selection stays.
TEST_P(ComboStringToControls, SelectsTheFirstItemBeginningWithTheValueOrElseSetsTheEditField) {
    const ToControlsCase& c = GetParam();
    CExchangeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    AddFaces(dialog);
    dialog.m_ComboFont.SetCurSel(2);  // Batang
    dialog.m_FaceName = Cp949(c.value);
    dialog.UpdateData(FALSE);
    EXPECT_EQ(dialog.m_ComboFont.GetCurSel(), c.selected);
    EXPECT_EQ(WindowText(dialog.m_ComboFont.m_hWnd), c.editText);
}

INSTANTIATE_TEST_SUITE_P(Values, ComboStringToControls,
                         ::testing::Values(ToControlsCase{"Arial", 0, "Arial"},
                                           ToControlsCase{"ARIAL B", 1, "arial Black"},
                                           ToControlsCase{"ba", 2, "Batang"}, ToControlsCase{"굴", 3, "굴림"},
                                           ToControlsCase{"", 0, "Arial"}, ToControlsCase{"Zapfino", 2, "Zapfino"},
                                           ToControlsCase{"Arial Narrow", 2, "Arial Narrow"}));

TEST(DataExchange, FromTheControlsTheFaceNameIsTheEditFieldsTextWhateverTheSelection) {
    CExchangeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    AddFaces(dialog);
    dialog.m_ComboFont.SetCurSel(3);
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.m_FaceName, Cp949("굴림"));

    // The user types a name of their own over the selected one.
    auto* combo = qobject_cast<QComboBox*>(WidgetOf(dialog.m_ComboFont));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "Typed Face");
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.m_FaceName, "Typed Face");
}

TEST(DataExchange, ACheckBoxExchangesOneAndZeroBothWays) {
    CExchangeDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    QTest::mouseClick(WidgetOf(dialog.m_CheckHangul), Qt::LeftButton, {}, QPoint(4, 4));  // unticks
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.m_HangulCheck, 0);
    dialog.m_HangulCheck = 1;
    dialog.UpdateData(FALSE);
    EXPECT_EQ(dialog.m_CheckHangul.GetCheck(), BST_CHECKED);
    dialog.UpdateData(TRUE);
    EXPECT_EQ(dialog.m_HangulCheck, 1);
}

TEST(DataExchange, ADropDownListGivesItsSelectedItemAsItsText) {
    ScopedLanguage language("en_US.UTF-8");
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    CDataExchange save(&dialog, TRUE);
    std::string weight = "unchanged";
    DDX_CBString(&save, IDC_WEIGHT, weight);
    EXPECT_EQ(weight, "");  // nothing selected yet
    static_cast<CComboBox*>(dialog.GetDlgItem(IDC_WEIGHT))->SetCurSel(1);
    DDX_CBString(&save, IDC_WEIGHT, weight);
    EXPECT_EQ(weight, "Bold");
}

}  // namespace
