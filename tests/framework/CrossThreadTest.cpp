// Calls from a worker thread: they run on the window thread while the
// worker waits, go on while a modal loop runs, and return at once without
// touching anything once their window has gone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

class CThreadDlg : public CDialog {
public:
    CThreadDlg() : CDialog(IDD_MAIN) {}
    std::atomic<int> pings{0};
    std::thread::id pingedOn;

protected:
    afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) {
        pingedOn = std::this_thread::get_id();
        ++pings;
        return LRESULT(wParam * 2);
    }
    DECLARE_MESSAGE_MAP()
};

constexpr UINT WM_PING = WM_USER + 20;

BEGIN_MESSAGE_MAP(CThreadDlg, CDialog)
    ON_MESSAGE(WM_PING, &CThreadDlg::OnPing)
END_MESSAGE_MAP()

// A progress bar of the program's own class, which handles a step itself.
class CCountingBar : public CProgressCtrl {
public:
    std::thread::id steppedOn;

protected:
    afx_msg LRESULT OnStepIt(WPARAM, LPARAM) {
        steppedOn = std::this_thread::get_id();
        return 77;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingBar, CProgressCtrl)
    ON_MESSAGE(PBM_STEPIT, &CCountingBar::OnStepIt)
END_MESSAGE_MAP()

template <class F>
auto OnWorker(F work) {
    return std::async(std::launch::async, std::move(work));
}

template <class T>
bool Ready(const std::future<T>& result) {
    return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Waits for `result` without handling any event of the window thread, for
// at most kPatience. If it is not ready by then, the test fails and the
// window thread handles events until it is, which serves a worker that
// waits on it after all.
template <class T>
bool ReadyWithoutEvents(const std::future<T>& result) {
    if (result.wait_for(kPatience) == std::future_status::ready) return true;
    ADD_FAILURE() << "the worker waits for the window thread";
    RunEventsUntil([&] { return Ready(result); });
    return false;
}

TEST(CrossThread, ASentMessageRunsOnTheWindowThreadWhileTheWorkerWaits) {
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    auto result = OnWorker([&] { return dialog.SendMessage(WM_PING, 21); });
    ASSERT_TRUE(RunEventsUntil([&] { return Ready(result); }, [&] { dialog.DestroyWindow(); }));
    EXPECT_EQ(result.get(), 42);
    EXPECT_EQ(dialog.pingedOn, std::this_thread::get_id());
}

TEST(CrossThread, AWorkerDrivesTheProgressBarAndTheControlsAsTheJobDoes) {
    ScopedLanguage language("ko_KR.UTF-8");
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    auto done = OnWorker([&] {
        auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
        bar->SetRange(0, 50);
        bar->SetStep(1);
        for (int id : {IDC_FONT, IDC_SIZE, IDOK}) dialog.GetDlgItem(id)->EnableWindow(FALSE);
        for (int k = 0; k < 50; ++k) bar->StepIt();
        RECT canvas{};
        dialog.GetDlgItem(IDC_CANVAS)->GetWindowRect(&canvas);
        dialog.ScreenToClient(&canvas);
        dialog.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        return canvas;
    });
    // Should it never end, the window goes, and the worker's calls with it.
    ASSERT_TRUE(RunEventsUntil([&] { return Ready(done); }, [&] { dialog.DestroyWindow(); }));
    const RECT canvas = done.get();
    EXPECT_EQ(canvas.left, (113 * 7 + 2) / 4);
    EXPECT_EQ(canvas.top, (49 * 14 + 4) / 8);
    EXPECT_EQ(static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS))->GetPos(), 50);
    for (int id : {IDC_FONT, IDC_SIZE, IDOK}) EXPECT_FALSE(ControlWidget(dialog, id)->isEnabled());
    EXPECT_TRUE(ControlWidget(dialog, IDCANCEL)->isEnabled());
    EXPECT_TRUE(dialog.GetExStyle() & WS_EX_TOPMOST);
}

// A progress bar answers a worker's messages without the window thread,
// which shows the position once it handles events again.
TEST(CrossThread, AWorkerStepsTheProgressBarWithoutWaitingForTheWindowThread) {
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    auto* bar = static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS));
    auto answers = OnWorker([bar] {
        std::vector<LRESULT> got;
        got.push_back(bar->SendMessage(PBM_SETRANGE, 0, MAKELPARAM(0, 200)));
        got.push_back(bar->SetStep(3));
        for (int k = 0; k < 100; ++k) bar->StepIt();
        got.push_back(bar->StepIt());
        got.push_back(bar->GetPos());
        return got;
    });
    ASSERT_TRUE(ReadyWithoutEvents(answers));
    const std::vector<LRESULT> expected{MAKELRESULT(0, 100), 10, 100, 103};  // 101 steps of 3 wrap past 200
    EXPECT_EQ(answers.get(), expected);
    auto* widget = qobject_cast<QProgressBar*>(ControlWidget(dialog, IDC_PROGRESS));
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(RunEventsUntil([&] { return widget->maximum() == 200 && widget->value() == 103; }));
}

// A bar bound to a class of the program's own is sent its messages as any
// window: its handler runs on the window thread.
TEST(CrossThread, AProgressBarOfTheProgramsOwnClassHandlesAWorkersStepOnTheWindowThread) {
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    CCountingBar bar;
    ASSERT_TRUE(bar.SubclassDlgItem(IDC_PROGRESS, &dialog));
    auto answer = OnWorker([&bar] { return bar.StepIt(); });
    ASSERT_TRUE(RunEventsUntil([&] { return Ready(answer); }, [&] { dialog.DestroyWindow(); }));
    EXPECT_EQ(answer.get(), 77);
    EXPECT_EQ(bar.steppedOn, std::this_thread::get_id());
    bar.Detach();
}

// The box runs its own loop on the window thread; the test acts from a
// timer inside that loop, as the user would.
QMessageBox* OpenMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() ? box : nullptr;
}

TEST(CrossThread, AMessageBoxFromAWorkerBlocksItUntilTheUserClosesIt) {
    auto answer = OnWorker([] { return AfxMessageBox(Cp949("글꼴이 만들어 졌습니다").c_str()); });
    const User user([&] {
        QMessageBox* box = OpenMessageBox();
        if (box == nullptr) return false;
        EXPECT_FALSE(Ready(answer));
        EXPECT_EQ(box->windowTitle(), "typoran_framework_tests");
        EXPECT_EQ(box->text(), QString::fromUtf8("글꼴이 만들어 졌습니다"));
        EXPECT_EQ(box->icon(), QMessageBox::Warning);  // the exclamation icon
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
        return true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return Ready(answer); }));
    EXPECT_TRUE(user.Acted());
    EXPECT_EQ(answer.get(), IDOK);
}

TEST(CrossThread, AMessageBoxWhoseOwnerGoesWhileItIsOpenReturnsToItsWorker) {
    auto dialog = std::make_unique<CThreadDlg>();
    ASSERT_TRUE(dialog->Create(IDD_MAIN));
    HWND owner = dialog->m_hWnd;
    auto answer = OnWorker([owner] { return MessageBoxA(owner, "open", "caption", MB_OK | MB_ICONEXCLAMATION); });
    const User user([&] {
        if (OpenMessageBox() == nullptr) return false;
        dialog.reset();  // destroys the window, and the box with it
        return true;
    });
    ASSERT_TRUE(RunEventsUntil([&] { return Ready(answer); }, [&] { dialog.reset(); }));
    EXPECT_EQ(answer.get(), 0);
    EXPECT_FALSE(IsWindow(owner));
}

// The worker calls after the dialog has gone, while the window thread does
// nothing but wait for it: if any call waited for the window thread, the
// test would never end.
TEST(CrossThread, AfterTheDialogHasGoneAWorkersCallsReturnAtOnceWithoutTouchingIt) {
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    dialog.DestroyWindow();
    auto worker = OnWorker([&] {
        CWnd* font = dialog.GetDlgItem(IDC_FONT);  // still found: the dialog had it
        ASSERT_NE(font, nullptr);
        EXPECT_FALSE(font->EnableWindow(TRUE));
        EXPECT_EQ(static_cast<CProgressCtrl*>(dialog.GetDlgItem(IDC_PROGRESS))->StepIt(), 0);
        EXPECT_EQ(dialog.SendMessage(WM_PING, 1), 0);
        EXPECT_FALSE(dialog.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE));
        EXPECT_EQ(MessageBoxA(dialog.m_hWnd, "gone", "caption", MB_OK), 0);
        EXPECT_EQ(GetDC(dialog.m_hWnd), nullptr);
    });
    EXPECT_TRUE(ReadyWithoutEvents(worker));
    worker.get();
    EXPECT_EQ(dialog.pings, 0);
}

// Whether the worker's call is still queued when the window goes or comes
// after it, it returns without running and the worker goes on.
TEST(CrossThread, AWorkerWaitingOnAWindowThatGoesReturnsWithoutItsCallRunning) {
    CThreadDlg dialog;
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    std::atomic<bool> sending{false};
    auto result = OnWorker([&] {
        sending = true;
        return dialog.SendMessage(WM_PING, 5);
    });
    // The window thread handles no event meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!sending && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(sending);
    dialog.DestroyWindow();
    ASSERT_TRUE(ReadyWithoutEvents(result));
    EXPECT_EQ(result.get(), 0);
    RunPendingEvents();
    EXPECT_EQ(dialog.pings, 0);
}

TEST(CrossThread, AWorkersCallsGoOnWhileAModalDialogRuns) {
    CThreadDlg main;
    ASSERT_TRUE(main.Create(IDD_MAIN));
    CDialog about(IDD_ABOUTBOX, &main);
    std::future<LRESULT> result;
    QTimer::singleShot(0, [&] { result = OnWorker([&] { return main.SendMessage(WM_PING, 4); }); });
    // Only the About box's own loop runs until the worker is answered.
    const User watch([&] {
        if (!result.valid() || !Ready(result)) return false;
        about.EndDialog(IDOK);
        return true;
    });
    EXPECT_EQ(about.DoModal(), IDOK);
    ASSERT_TRUE(RunEventsUntil([&] { return result.valid() && Ready(result); }, [&] { main.DestroyWindow(); }));
    EXPECT_EQ(result.get(), 8);
}

}  // namespace
