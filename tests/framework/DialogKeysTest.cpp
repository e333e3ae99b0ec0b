// The framework's dialog handling: the ways of cancelling, Enter, the tab
// order and the first focus, the system menu and its appended items, and
// the topmost state.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

// Drives dialogs with simulated keys, clicks and close requests and checks which handlers they
// reach, in what order, and whether the window stays visible. CKeysDlg logs each command before
// passing it to CDialog; the About command is logged but not passed on. Popup menus and modal
// dialogs block the call that opens them, so their reaction has to be arranged first:
// WhenMenuOpens for a menu, a zero timer for DoModal. Expectations are read after the blocking
// call returns, when the logs are complete.
class CKeysDlg : public CDialog {
public:
    explicit CKeysDlg(UINT id = IDD_MAIN) : CDialog(id) {}
    std::vector<std::string> calls;
    std::vector<UINT> systemCommands;

    void OnOK() override {
        calls.push_back("OnOK");
        CDialog::OnOK();
    }
    void OnCancel() override {
        calls.push_back("OnCancel");
        CDialog::OnCancel();
    }

protected:
    afx_msg void OnSysCommand(UINT id, LPARAM position) {
        systemCommands.push_back(id);
        // The low four bits of a WM_SYSCOMMAND id are reserved for the system, so they are masked
        // off before comparing: 0xF063 counts as 0xF060. IDM_ABOUTBOX must itself have those bits
        // clear to match here.
        if ((id & 0xFFF0) != IDM_ABOUTBOX) CDialog::OnSysCommand(id, position);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CKeysDlg, CDialog)
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

QWidget* Focused(const CWnd& dialog) { return WidgetOf(dialog)->focusWidget(); }

// Runs `act` on the popup menu once it is open (it runs its own loop),
// for as long as the user lives.
std::unique_ptr<User> WhenMenuOpens(const std::function<void(QMenu&)>& act) {
    // `act` is captured by copy because the caller's std::function is a temporary, gone before the
    // menu opens. False means the menu is not up yet; true means the action was carried out.
    return std::make_unique<User>([act] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr || !menu->isVisible()) return false;
        act(*menu);
        return true;
    });
}

// `position` counts separators too, and must be within the menu's actions.
void Choose(QMenu& menu, int position) {
    QAction* action = menu.actions().at(position);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(action).center());
}

struct CancelCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* way;
    std::function<void(CKeysDlg& dialog)> act;
    // In order of arrival; empty for a way that sends IDCANCEL without a system command.
    std::vector<UINT> systemCommands;  // what came through WM_SYSCOMMAND on the way
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.way; }

class Cancelling : public ::testing::TestWithParam<CancelCase> {};

// Each way reaches OnCancel as the IDCANCEL command, and the dialog ends.
TEST_P(Cancelling, ReachesOnCancel) {
    CKeysDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    GetParam().act(dialog);
    // Comparing the whole list also catches a cancel that is delivered twice.
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnCancel"}));
    EXPECT_EQ(dialog.systemCommands, GetParam().systemCommands);
    EXPECT_FALSE(dialog.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Cancelling,
    ::testing::Values(
        // From the focused control up to the dialog.
        CancelCase{"Escape", [](CKeysDlg& d) { QTest::keyClick(Focused(d), Qt::Key_Escape); }, {}},
        CancelCase{"CloseBox", [](CKeysDlg& d) { WidgetOf(d)->close(); }, {SC_CLOSE}},
        CancelCase{"AltF4", [](CKeysDlg& d) { QTest::keyClick(Focused(d), Qt::Key_F4, Qt::AltModifier); }, {SC_CLOSE}},
        CancelCase{"CloseButton",
                   [](CKeysDlg& d) { QTest::mouseClick(ControlWidget(d, IDCANCEL), Qt::LeftButton, {}, QPoint(5, 5)); },
                   {}},
        CancelCase{"SystemMenuClose",
                   [](CKeysDlg& d) {
                       // Must be a named variable: the key click below returns only after the menu
                       // has closed, and the user has to live until then. Position 0 is Close, the
                       // sole item while nothing has been appended.
                       const auto user = WhenMenuOpens([](QMenu& menu) { Choose(menu, 0); });
                       QTest::keyClick(Focused(d), Qt::Key_Space, Qt::AltModifier);
                   },
                   {SC_KEYMENU, SC_CLOSE}}),
    [](const auto& info) { return std::string(info.param.way); });

TEST(DialogKeys, EnterPressesTheFocusedPushButtonOrElseSendsIdok) {
    CKeysDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    ControlWidget(dialog, IDC_SIZE)->setFocus();
    QTest::keyClick(Focused(dialog), Qt::Key_Return);
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"OnOK"}));

    // A second dialog is needed because OnOK has already ended the first. Qt tells the main Return
    // key from the keypad's Enter, so the two halves cover both keys.
    CKeysDlg other;
    ASSERT_TRUE(other.Create(IDD_MAIN));
    ControlWidget(other, IDCANCEL)->setFocus();
    QTest::keyClick(Focused(other), Qt::Key_Enter);
    EXPECT_EQ(other.calls, (std::vector<std::string>{"OnCancel"}));
}

TEST(DialogKeys, EnterDoesNothingWhileTheDefaultButtonIsDisabled) {
    CKeysDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    dialog.GetDlgItem(IDOK)->EnableWindow(FALSE);
    ControlWidget(dialog, IDC_SIZE)->setFocus();
    QTest::keyClick(Focused(dialog), Qt::Key_Return);
    EXPECT_TRUE(dialog.calls.empty());
}

// The id of the control a widget belongs to (an editable combo box's edit
// field belongs to it).
int ControlIdOf(const CWnd& dialog, QWidget* widget) {
    // Climbs from the widget through its parents, so the nearest enclosing control wins; 0 means
    // that none of the listed controls encloses it.
    for (QWidget* w = widget; w != nullptr; w = w->parentWidget())
        for (int id : {1, 2, 1001, 1003, 1004, 1005, 1006, 1007, 1009, 1022, 1023})
            if (ControlWidget(dialog, id) == w) return id;
    return 0;
}

TEST(DialogKeys, TheFirstTabStopHasTheFocusAndTabGoesThroughTheTabStopsInTemplateOrder) {
    // The first six stops agree; 1006 comes last in Korean but ahead of 1005 in English.
    for (const auto& [lang, order] :
         {std::pair{"ko_KR.UTF-8", std::vector<int>{1, 2, 1001, 1003, 1009, 1004, 1005, 1007, 1006}},
          std::pair{"en_US.UTF-8", std::vector<int>{1, 2, 1001, 1003, 1009, 1004, 1006, 1005, 1007}}}) {
        SCOPED_TRACE(lang);
        ScopedLanguage language(lang);
        CKeysDlg dialog;
        ASSERT_TRUE(dialog.Create(IDD_MAIN));
        EXPECT_EQ(Focused(dialog), ControlWidget(dialog, IDOK));
        std::vector<int> seen;
        QWidget* widget = Focused(dialog);
        // Qt's focus chain is circular, so the walk ends on meeting the first id again; 64 hops
        // bound it should that never happen.
        for (int hops = 0; hops < 64; ++hops, widget = widget->nextInFocusChain()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(WidgetOf(dialog))) continue;
            const int id = ControlIdOf(dialog, widget);
            // An editable combo box and its edit field yield the same id in succession and count
            // once. Checking this before the wrap test matters: with only {1} seen, another widget
            // of control 1 is skipped rather than taken for the end of the round.
            if (id == 0 || (!seen.empty() && seen.back() == id)) continue;
            if (!seen.empty() && id == seen.front()) break;
            seen.push_back(id);
        }
        EXPECT_EQ(seen, order);
    }
}

TEST(SystemMenu, HoldsCloseAndTheAppendedItemsAndAChosenItemReachesTheDialog) {
    ScopedLanguage language("ko_KR.UTF-8");
    CKeysDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    CMenu* menu = dialog.GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetMenuItemCount(), 1);
    EXPECT_EQ(menu->GetMenuItemID(0), SC_CLOSE);
    menu->AppendMenu(MF_SEPARATOR);
    menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, Cp949("Q7 타이포란 정보(&A)...").c_str());
    EXPECT_EQ(menu->GetMenuItemCount(), 3);
    EXPECT_EQ(dialog.GetSystemMenu(FALSE), menu);

    std::vector<QString> shown;
    const auto user = WhenMenuOpens([&](QMenu& popup) {
        for (QAction* action : popup.actions()) shown.push_back(action->isSeparator() ? "-" : action->text());
        // Close is 0, the separator 1 and the appended item 2.
        Choose(popup, 2);
    });
    // A right click on the dialog's own background opens it.
    const QPoint background(2, 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, background, WidgetOf(dialog)->mapToGlobal(background));
    // sendEvent delivers synchronously and leaves ownership with the caller, so a stack event is
    // fine and `shown` is filled when it returns.
    QApplication::sendEvent(WidgetOf(dialog), &click);
    EXPECT_EQ(shown, (std::vector<QString>{QString::fromUtf8("닫기(&C)\tAlt+F4"), "-",
                                           QString::fromUtf8("Q7 타이포란 정보(&A)...")}));
    // No SC_KEYMENU here, unlike opening the menu with Alt+Space.
    EXPECT_EQ(dialog.systemCommands, std::vector<UINT>{IDM_ABOUTBOX});
    EXPECT_TRUE(dialog.IsWindowVisible());

    EXPECT_EQ(dialog.GetSystemMenu(TRUE), nullptr);  // reverting leaves Close alone
    // The pointer obtained earlier still serves after the revert; the count drops from 3 to 1.
    EXPECT_EQ(menu->GetMenuItemCount(), 1);
}

TEST(SystemMenu, AnAboutBoxWithoutButtonsEndsWithEscapeEnterOrItsCloseBox) {
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> ways = {
        {"Escape", [](QWidget& about) { QTest::keyClick(&about, Qt::Key_Escape); }},
        {"Enter", [](QWidget& about) { QTest::keyClick(&about, Qt::Key_Return); }},
        {"CloseBox", [](QWidget& about) { about.close(); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        CDialog about(IDD_ABOUTBOX);
        // Queued before DoModal, which blocks, so it fires inside the box's own loop once the
        // window exists. `act = act` makes a copy because structured bindings cannot be captured
        // directly before C++20.
        QTimer::singleShot(0, [&, act = act] { act(*WidgetOf(about)); });
        const Deadline deadline;  // should the box stay open
        // -1 is DoModal's failure result; any other is accepted, since the ways may end the box
        // with different codes.
        EXPECT_NE(about.DoModal(), -1);
    }
}

TEST(Topmost, SetWindowPosKeepsTheDialogAboveOthersUntilNotTopmost) {
    CKeysDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    // The native window handle exists only after creation, hence the order.
    QWindow* window = WidgetOf(dialog)->windowHandle();
    ASSERT_NE(window, nullptr);
    const RECT before = [&] {
        RECT r{};
        dialog.GetWindowRect(&r);
        return r;
    }();
    constexpr UINT kFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
    static_assert(kFlags == 0x13);
    // SWP_NOSIZE and SWP_NOMOVE make the four zeros ignored; the rectangle comparison below
    // confirms that position and width are kept.
    EXPECT_TRUE(dialog.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, kFlags));
    EXPECT_TRUE(window->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.GetExStyle() & WS_EX_TOPMOST);
    // Changing a Qt widget's window flags can hide it, so visibility is checked after each switch.
    EXPECT_TRUE(dialog.IsWindowVisible());
    RECT after{};
    dialog.GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_TRUE(dialog.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, kFlags));
    EXPECT_FALSE(window->flags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dialog.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_TRUE(dialog.IsWindowVisible());
}

}  // namespace
