// Routing through message tables: a click or a selection reaches the
// handler of its entry and nothing else; a class's table falls back on its
// base's; what no entry takes gets the framework's default handling.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

class CRoutingDlg : public CDialog {
public:
    CRoutingDlg() : CDialog(IDD_MAIN) {}
    std::vector<std::string> calls;

    void OnOK() override {
        calls.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        calls.push_back("OnCancel");
        CDialog::OnCancel();
    }

protected:
    afx_msg void OnRadioNewFont() { calls.push_back("BN_CLICKED 1022"); }
    afx_msg void OnCheckHangul() { calls.push_back("BN_CLICKED 1004"); }
    afx_msg void OnSelchangeSize() { calls.push_back("CBN_SELCHANGE 1001"); }
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam + lParam); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRoutingDlg, CDialog)
    ON_BN_CLICKED(IDC_NEW_FONT, &CRoutingDlg::OnRadioNewFont)
    ON_BN_CLICKED(IDC_HANGUL, &CRoutingDlg::OnCheckHangul)
    ON_CBN_SELCHANGE(IDC_SIZE, &CRoutingDlg::OnSelchangeSize)
    ON_MESSAGE(WM_USER + 7, &CRoutingDlg::OnPing)
END_MESSAGE_MAP()

// Derives the table and takes one more command; the rest falls through
// to the table above.
class CDerivedRoutingDlg : public CRoutingDlg {
protected:
    afx_msg void OnMake() { calls.push_back("BN_CLICKED 1 (derived)"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedRoutingDlg, CRoutingDlg)
    ON_BN_CLICKED(IDOK, &CDerivedRoutingDlg::OnMake)
END_MESSAGE_MAP()

void Click(const CWnd& dialog, int id) {
    QWidget* button = ControlWidget(dialog, id);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

struct ClickCase {
    int id;
    std::vector<std::string> calls;
};

TEST(MessageTable, AClickReachesTheHandlerOfItsEntryOnly) {
    const ClickCase cases[] = {
        {IDC_NEW_FONT, {"BN_CLICKED 1022"}},
        {IDC_HANGUL, {"BN_CLICKED 1004"}},
        {IDC_BASIC_FONT, {}},  // no entry: nothing runs
        {IDC_ASCII, {}},
    };
    ScopedLanguage language("ko_KR.UTF-8");
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.id);
        CRoutingDlg dialog;
        ASSERT_TRUE(dialog.Create(IDD_MAIN));
        Click(dialog, c.id);
        EXPECT_EQ(dialog.calls, c.calls);
    }
}

TEST(MessageTable, AUserSelectionReachesItsSelchangeEntryButASelectionByMessageSendsNothing) {
    CRoutingDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    auto* sizes = qobject_cast<QComboBox*>(ControlWidget(dialog, IDC_SIZE));
    ASSERT_NE(sizes, nullptr);
    static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SIZE))->SetCurSel(2);
    EXPECT_TRUE(dialog.calls.empty());
    sizes->setFocus();
    QTest::keyClick(sizes, Qt::Key_Down);  // the user picks the next size
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"CBN_SELCHANGE 1001"}));
    EXPECT_EQ(static_cast<CComboBox*>(dialog.GetDlgItem(IDC_SIZE))->GetCurSel(), 3);
}

TEST(MessageTable, ADerivedTableComesFirstAndFallsBackOnItsBase) {
    CDerivedRoutingDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    Click(dialog, IDOK);
    Click(dialog, IDC_NEW_FONT);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"BN_CLICKED 1 (derived)", "BN_CLICKED 1022"}));
    EXPECT_TRUE(dialog.IsWindowVisible());  // the derived entry took IDOK: the framework's OnOK never ran
    EXPECT_EQ(dialog.SendMessage(WM_USER + 7, 40, 2), 42);
}

TEST(MessageTable, CommandsNoEntryTakesGetTheDialogDefaults) {
    CRoutingDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnOK"}));
    EXPECT_FALSE(dialog.IsWindowVisible());         // EndDialog ends a modeless dialog by hiding it
    EXPECT_EQ(dialog.SendMessage(WM_USER + 8), 0);  // no entry, no default: 0
}

TEST(MessageTable, DoModalRunsUntilEndDialogAndGivesItsResult) {
    CRoutingDlg dialog;
    HWND seen = nullptr;
    QTimer::singleShot(0, [&] {
        seen = dialog.m_hWnd;
        Click(dialog, IDCANCEL);
    });
    const Deadline deadline;  // should the dialog stay open
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnCancel"}));
    EXPECT_NE(seen, nullptr);
    EXPECT_FALSE(IsWindow(seen));  // the window goes with the loop
}

TEST(MessageTable, DoModalOfATemplateThatDoesNotExistGivesMinusOne) {
    CDialog dialog(4242);
    EXPECT_EQ(dialog.DoModal(), -1);
}

}  // namespace
