// Painting of a child window of the framework's own class, as the preview
// is one: its erase and paint calls come as the platform sends them, and
// what they draw through the CDC shows. GetDC on a window gives a fresh
// white surface of its client size whose drawing the window then shows.

#include <gtest/gtest.h>

#include <QImage>
#include <future>

#include "tests/framework/FrameworkTesting.h"

namespace {

using namespace typoran::testing;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Erases to red; paints nothing of its own (the platform's default
// painting then validates and erases).
class CErasingWnd : public CWnd {
public:
    CBrush m_Brush{kRed};
    int erases = 0;

    BOOL Create(CWnd* parent) {
        return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, IDC_PREVIEW_WND);
    }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* context) {
        ++erases;
        CRect client;
        GetClientRect(&client);
        context->FillRect(&client, &m_Brush);
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CErasingWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

// Paints a blue square through its paint context on top of the erase.
class CPaintingWnd : public CErasingWnd {
public:
    int paints = 0;
    bool erasedInPaint = false;

protected:
    afx_msg void OnPaint() {
        ++paints;
        const int erasesBefore = erases;
        CPaintDC context(this);
        erasedInPaint = erases > erasesBefore;
        CBrush blue(kBlue);
        const CRect square(2, 2, 12, 12);
        context.FillRect(&square, &blue);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CErasingWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

QColor ColourAt(QWidget* widget, int x, int y) { return widget->grab().toImage().pixelColor(x, y); }

class Painting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dialog.Create(IDD_MAIN));
        ASSERT_TRUE(window.Create(&dialog));
        // Onto the preview frame, as the main dialog places its preview.
        CRect frame;
        dialog.GetDlgItem(IDC_PREVIEW_FRAME)->GetWindowRect(&frame);
        dialog.ScreenToClient(&frame);
        window.MoveWindow(&frame, TRUE);
        RunPendingEvents();
    }
    CDialog dialog{IDD_MAIN};
    CPaintingWnd window;
};

TEST_F(Painting, TheWindowLiesOnTheFrameAndShowsWhatItsHandlersDrew) {
    RECT frame{}, placed{};
    dialog.GetDlgItem(IDC_PREVIEW_FRAME)->GetWindowRect(&frame);
    window.GetWindowRect(&placed);
    EXPECT_EQ(placed.left, frame.left);
    EXPECT_EQ(placed.top, frame.top);
    EXPECT_EQ(placed.right, frame.right);
    EXPECT_EQ(placed.bottom, frame.bottom);
    EXPECT_GE(window.erases, 1);  // showing and placing it exposed it
    EXPECT_EQ(ColourAt(WidgetOf(window), 30, 30), QColor(255, 0, 0));
    EXPECT_EQ(ColourAt(WidgetOf(window), 5, 5), QColor(0, 0, 255));
}

struct InvalidateCase {
    BOOL erase;
    int erases;  // WM_ERASEBKGND sent by the repaint
};

void PrintTo(const InvalidateCase& c, std::ostream* out) { *out << (c.erase ? "erase" : "no erase"); }

class Invalidation : public Painting, public ::testing::WithParamInterface<InvalidateCase> {};

TEST_P(Invalidation, RepaintsAndErasesOnlyWhenAsked) {
    window.erases = window.paints = 0;
    window.InvalidateRect(nullptr, GetParam().erase);
    RunPendingEvents();
    EXPECT_EQ(window.paints, 1);
    EXPECT_EQ(window.erases, GetParam().erases);
    EXPECT_EQ(window.erasedInPaint, GetParam().erases == 1);           // BeginPaint sends it
    EXPECT_EQ(ColourAt(WidgetOf(window), 30, 30), QColor(255, 0, 0));  // the pixels stay either way
}

INSTANTIATE_TEST_SUITE_P(EraseOrNot, Invalidation,
                         ::testing::Values(InvalidateCase{TRUE, 1}, InvalidateCase{FALSE, 0}));

TEST_F(Painting, UncoveringTheWindowRepaintsAndErasesIt) {
    window.erases = window.paints = 0;
    window.ShowWindow(SW_HIDE);
    RunPendingEvents();
    EXPECT_EQ(window.paints, 0);
    window.ShowWindow(SW_SHOW);
    RunPendingEvents();
    EXPECT_EQ(window.paints, 1);
    EXPECT_EQ(window.erases, 1);
}

TEST(DefaultPainting, WithoutAPaintHandlerStillErases) {
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    CErasingWnd window;
    ASSERT_TRUE(window.Create(&dialog));
    window.MoveWindow(10, 10, 40, 30, TRUE);
    RunPendingEvents();
    window.erases = 0;
    window.InvalidateRect(nullptr, TRUE);
    RunPendingEvents();
    EXPECT_EQ(window.erases, 1);
    EXPECT_EQ(ColourAt(WidgetOf(window), 20, 15), QColor(255, 0, 0));
}

TEST(WindowContext, IsAFreshWhiteSurfaceOfTheClientSize) {
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    RECT client{};
    dialog.GetClientRect(&client);
    HDC context = GetDC(dialog.m_hWnd);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(GetPixel(context, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(context, client.right - 1, client.bottom - 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(context, client.right, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(dialog.m_hWnd, context), 1);
}

// The generation job draws each character through GetDC at the canvas
// origin from its own thread; the dialog shows it there until that area
// is repainted.
TEST(WindowContext, WhatIsDrawnFromAWorkerShowsInTheWindowUntilItRepaintsThere) {
    CDialog dialog(IDD_MAIN);
    ASSERT_TRUE(dialog.Create(IDD_MAIN));
    const QRect canvas = ControlWidget(dialog, IDC_CANVAS)->geometry();
    auto drawn = std::async(std::launch::async, [&] {
        HDC context = GetDC(dialog.m_hWnd);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        const RECT ink{canvas.left(), canvas.top(), canvas.left() + 8, canvas.top() + 8};
        FillRect(context, &ink, black);
        return ReleaseDC(dialog.m_hWnd, context);
    });
    ASSERT_TRUE(RunEventsUntil([&] { return drawn.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                               [&] { dialog.DestroyWindow(); }));
    EXPECT_EQ(drawn.get(), 1);
    RunPendingEvents();
    EXPECT_EQ(ColourAt(WidgetOf(dialog), canvas.left() + 3, canvas.top() + 3), QColor(0, 0, 0));
    const QColor background = WidgetOf(dialog)->palette().color(QPalette::Window);
    EXPECT_EQ(ColourAt(WidgetOf(dialog), canvas.left() + 12, canvas.top() + 12), background);  // only what was drawn

    const RECT area{canvas.left(), canvas.top(), canvas.left() + 8, canvas.top() + 8};
    dialog.InvalidateRect(&area, TRUE);
    RunPendingEvents();
    EXPECT_EQ(ColourAt(WidgetOf(dialog), canvas.left() + 3, canvas.top() + 3), background);
}

}  // namespace
