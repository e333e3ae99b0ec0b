// The main dialog as the user meets it: the real dialog from the real
// templates, on Qt's offscreen platform, with the fonts of tests/fonts.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "app/GlyphGenDlg.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/NarrowText.h"
#include "tests/framework/FrameworkTesting.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace typoran::testing;

using typoran::testing_support::ReadWholeFile;
using typoran::testing_support::TempDirectory;

// A dialog made as the program makes it, modeless so that the test can
// look at it between the user's steps, in a directory of its own.
class MainDialog : public ::testing::Test {
protected:
    MainDialog() : previous(std::filesystem::current_path()) { std::filesystem::current_path(directory.path()); }
    ~MainDialog() override {
        // The same order as at the start, reversed: the dialog and its queued events go while the
        // directory is still current, and the directory is left before it is removed.
        dialog.reset();
        RunPendingEvents();
        std::filesystem::current_path(previous);
    }

    // The language holds only while the dialog is created and its first events run; it is scoped
    // to this call, not to the test. A second call in one test replaces the earlier dialog.
    CGlyphGenDlg& Open(const char* lang = "en_US.UTF-8") {
        const ScopedLanguage language(lang);
        dialog = std::make_unique<CGlyphGenDlg>();
        EXPECT_TRUE(dialog->Create(IDD_MAIN));
        RunPendingEvents();
        return *dialog;
    }

    HWND Item(int id) const { return ::GetDlgItem(dialog->m_hWnd, id); }
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != 0; }
    int Checked(int id) const { return int(SendMessageA(Item(id), BM_GETCHECK, 0, 0)); }
    // The click goes through the Qt button, so the box changes its state and the dialog's handler
    // runs. The lists differ: the tests set their selection and then call the handler themselves.
    void Click(int id) const { qobject_cast<QAbstractButton*>(WidgetOf(Item(id)))->click(); }
    // List texts are narrow strings as the dialog holds them; they are turned into UTF-8 so that
    // they compare with the literals of this file.
    std::string ItemText(CComboBox& list, int index) const {
        std::string text;
        list.GetLBText(index, text);
        return Utf8(text);
    }
    const LOGFONT& PreviewFont() const { return dialog->m_Preview.CurrentLogicalFont(); }

    TempDirectory directory;
    std::filesystem::path previous;
    std::unique_ptr<CGlyphGenDlg> dialog;
};

// Null while no modal widget is active, while the active one is no message box, and while the box
// is not yet visible, so a caller can simply ask again later.
QMessageBox* OpenMessageBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() ? box : nullptr;
}

// Answers the next message box with OK once it opens, after `look`, for
// as long as the user lives.
std::unique_ptr<User> AnswerNextMessageBox(std::function<void(QMessageBox&)> look) {
    // The callback keeps its own copy of `look`, but what `look` captures by reference must
    // outlive the returned user. The caller has to hold the pointer until the box has been
    // answered.
    return std::make_unique<User>(
        [look] {
            QMessageBox* box = OpenMessageBox();
            if (box == nullptr) return false;
            look(*box);
            box->button(QMessageBox::Ok)->click();
            return true;
        },
        std::chrono::milliseconds(2));
}

// Both languages must give the same starting options; only the captions and the name of the weight
// differ.
TEST_F(MainDialog, StartsInNewFontModeWithTheFirstFaceAndTheStringTableCaptions) {
    const struct {
        const char* lang;
        const char* close;
        const char* firstGroup;
        const char* underlineLabel;
        const char* bold;
    } languages[] = {
        {"ko_KR.UTF-8", "종료", "폰트옵션", "밑줄:", "굵게"},
        {"en_US.UTF-8", "CANCEL", "Style", "Underline", "Bold"},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.lang);
        CGlyphGenDlg& d = Open(language.lang);
        EXPECT_EQ(WindowText(Item(IDCANCEL)), language.close);
        EXPECT_EQ(WindowText(Item(IDC_STATIC)), language.firstGroup);
        EXPECT_EQ(WindowText(Item(IDC_UNDERLINE_LABEL)), language.underlineLabel);
        EXPECT_EQ(Checked(IDC_NEW_FONT), 1);
        EXPECT_EQ(Checked(IDC_BASIC_FONT), 0);
        EXPECT_EQ(Checked(IDC_HANGUL), 1);
        EXPECT_EQ(Checked(IDC_ASCII), 1);
        EXPECT_EQ(d.m_Options.HangulRange, 1);
        EXPECT_EQ(d.m_Options.AsciiRange, 1);
        EXPECT_EQ(d.m_Options.BasicMode, 0);
        EXPECT_EQ(ItemText(d.m_ComboSize, d.m_ComboSize.GetCurSel()), "24");
        EXPECT_EQ(ItemText(d.m_ComboWeight, d.m_ComboWeight.GetCurSel()), language.bold);
        EXPECT_EQ(d.m_ComboUnderline.GetCurSel(), 0);
        EXPECT_EQ(d.m_ComboItalic.GetCurSel(), 0);
        ASSERT_GT(d.m_ComboFont.GetCount(), 0);
        EXPECT_EQ(d.m_ComboFont.GetCurSel(), 0);
        EXPECT_EQ(Utf8(d.m_Options.FaceName), ItemText(d.m_ComboFont, 0));
        EXPECT_EQ(WidgetOf(d)->focusWidget(), WidgetOf(Item(IDOK)));

        RECT preview{}, frame{};
        GetWindowRect(d.m_Preview.m_hWnd, &preview);
        GetWindowRect(Item(IDC_PREVIEW_FRAME), &frame);
        // RECT is four integers without padding, so comparing the bytes compares all four edges.
        EXPECT_EQ(std::memcmp(&preview, &frame, sizeof(RECT)), 0) << "the preview lies exactly over its frame";
        // The list shows 24, its index 3, but the preview's font is smaller: 13 + 3 = 16 pixels.
        EXPECT_EQ(PreviewFont().lfHeight, 16);
        EXPECT_EQ(PreviewFont().lfWeight, 700);
        EXPECT_EQ(PreviewFont().lfCharSet, HANGUL_CHARSET);
        EXPECT_EQ(std::string(PreviewFont().lfFaceName), d.m_Options.FaceName);
        // The first dialog is gone before the next language's one is made, so the two never exist
        // side by side.
        dialog.reset();
    }
}

TEST_F(MainDialog, EachOptionHandlerSetsItsFieldAndThePreview) {
    CGlyphGenDlg& d = Open();
    // The seven entries give preview heights of 13 to 19. The loop leaves index 6 selected, which
    // is where the 19 pixels expected after the return from basic-font mode come from.
    for (int size = 0; size < 7; ++size) {
        d.m_ComboSize.SetCurSel(size);
        d.OnSelchangeSize();
        EXPECT_EQ(d.m_Options.SizeIndex, size);
        EXPECT_EQ(PreviewFont().lfHeight, 13 + size);
        EXPECT_EQ(PreviewFont().lfCharSet, HANGUL_CHARSET);
    }
    // Normal weight replaces the bold of the start, so the 400 checked in basic-font mode shows
    // that the mode takes the current weight and not a fixed one.
    d.m_ComboWeight.SetCurSel(0);
    d.OnSelchangeWeight();
    EXPECT_EQ(PreviewFont().lfWeight, 400);
    d.m_ComboItalic.SetCurSel(1);
    d.OnSelchangeItalic();
    d.m_ComboUnderline.SetCurSel(1);
    d.OnSelchangeUnderline();
    EXPECT_EQ(PreviewFont().lfItalic, 1);
    EXPECT_EQ(PreviewFont().lfUnderline, 1);

    // Basic-font mode shows 굴림 at 13 pixels in the current weight, without
    // italic or underline, and disables the seven option controls.
    const std::string face = d.m_Options.FaceName;
    Click(IDC_BASIC_FONT);
    EXPECT_EQ(d.m_Options.BasicMode, 1);
    EXPECT_EQ(Utf8(PreviewFont().lfFaceName), "굴림");
    EXPECT_EQ(PreviewFont().lfHeight, 13);
    EXPECT_EQ(PreviewFont().lfWeight, 400);
    EXPECT_EQ(PreviewFont().lfItalic, 0);
    EXPECT_EQ(PreviewFont().lfUnderline, 0);
    for (int id : {IDC_FONT, IDC_SIZE, IDC_WEIGHT, IDC_UNDERLINE, IDC_ITALIC, IDC_HANGUL, IDC_ASCII})
        EXPECT_FALSE(Enabled(id)) << id;
    // The face shown in basic-font mode is the preview's alone: the chosen one stays in the
    // options, ready for the way back.
    EXPECT_EQ(d.m_Options.FaceName, face);

    // Back: the current options again, now asked for with DEFAULT_CHARSET.
    Click(IDC_NEW_FONT);
    EXPECT_EQ(d.m_Options.BasicMode, 0);
    EXPECT_TRUE(Enabled(IDC_FONT) && Enabled(IDC_ASCII));
    EXPECT_EQ(PreviewFont().lfHeight, 19);
    EXPECT_EQ(PreviewFont().lfItalic, 1);
    EXPECT_EQ(PreviewFont().lfCharSet, DEFAULT_CHARSET);

    // A typed face name reaches the options only at the next list change.
    SetWindowTextA(Item(IDC_FONT), "Typed Face");
    EXPECT_EQ(d.m_Options.FaceName, face);
    // The size handler is enough to pick up the typed name: a change in one list reads the face
    // field too, not only the list that changed.
    d.OnSelchangeSize();
    EXPECT_EQ(d.m_Options.FaceName, "Typed Face");
    EXPECT_EQ(std::string(PreviewFont().lfFaceName), "Typed Face");
}

// The face field emptied by the user: each later option change still makes
// the preview's font, from the empty name, and the platform's substitute
// draws the sample.
TEST_F(MainDialog, WithTheFaceFieldClearedEachOptionChangeStillReachesThePreview) {
    CGlyphGenDlg& d = Open();
    SetWindowTextA(Item(IDC_FONT), "");
    const struct {
        const char* option;
        std::function<void()> change;
        std::function<bool(const LOGFONT&)> shows;
    } changes[] = {
        {"size",
         [&] {
             d.m_ComboSize.SetCurSel(6);
             d.OnSelchangeSize();
         },
         [](const LOGFONT& f) { return f.lfHeight == 19; }},
        {"weight",
         [&] {
             d.m_ComboWeight.SetCurSel(0);
             d.OnSelchangeWeight();
         },
         [](const LOGFONT& f) { return f.lfWeight == 400; }},
        {"italic",
         [&] {
             d.m_ComboItalic.SetCurSel(1);
             d.OnSelchangeItalic();
         },
         [](const LOGFONT& f) { return f.lfItalic == 1; }},
        {"underline",
         [&] {
             d.m_ComboUnderline.SetCurSel(1);
             d.OnSelchangeUnderline();
         },
         [](const LOGFONT& f) { return f.lfUnderline == 1; }},
    };
    // The changes pile up on one dialog, and each step checks its own field only; the checks after
    // the loop want them all together. The face name must stay empty at each step, not fall back
    // to the first face of the list.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.option);
        c.change();
        EXPECT_EQ(d.m_Options.FaceName, "");
        EXPECT_EQ(std::string(PreviewFont().lfFaceName), "");
        EXPECT_TRUE(c.shows(PreviewFont()));
        EXPECT_EQ(PreviewFont().lfCharSet, HANGUL_CHARSET);
        ASSERT_NE(d.m_Preview.CurrentFont(), nullptr);
    }
    // What the four changes together give, drawn.
    EXPECT_EQ(PreviewFont().lfHeight, 19);
    EXPECT_EQ(PreviewFont().lfWeight, 400);
    EXPECT_EQ(PreviewFont().lfItalic, 1);
    RECT client{};
    GetClientRect(d.m_Preview.m_hWnd, &client);
    HDC drawn = typoran::platform::CreateSurfaceDC(client.right, client.bottom);
    // The preview paints its sample while it erases its background, on the device context passed
    // in WPARAM. Sending the message with a surface of the test's own gives the picture without
    // reading the screen.
    SendMessageA(d.m_Preview.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(drawn), 0);
    int ink = 0;
    // A pixel of value 0 is black, the colour of the text, so a count above zero means that glyphs
    // were drawn.
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) ink += GetPixel(drawn, x, y) == 0 ? 1 : 0;
    EXPECT_GT(ink, 0) << "the substitute draws the sample";
    ReleaseDC(nullptr, drawn);
}

TEST_F(MainDialog, RangeFlagsFollowTheirBoxesThroughAnyClicks) {
    CGlyphGenDlg& d = Open();
    // From both boxes checked, these clicks pass through all four combinations; both are off after
    // clicks 3 and 5, counted from 0.
    const int clicks[] = {IDC_HANGUL, IDC_HANGUL, IDC_ASCII, IDC_HANGUL, IDC_ASCII, IDC_ASCII, IDC_HANGUL};
    for (std::size_t i = 0; i < std::size(clicks); ++i) {
        Click(clicks[i]);
        // This follows clicks 1, 3 and 5. An exchange that wrote old values back to the boxes or
        // the flags would part the two here.
        if (i % 2 == 1) d.OnSelchangeWeight();  // a list change and its data exchange between clicks
        EXPECT_EQ(d.m_Options.HangulRange, Checked(IDC_HANGUL)) << "after click " << i;
        EXPECT_EQ(d.m_Options.AsciiRange, Checked(IDC_ASCII)) << "after click " << i;
    }
}

TEST_F(MainDialog, MakingWithNeitherRangeIsRefused) {
    CGlyphGenDlg& d = Open("ko_KR.UTF-8");
    // Both boxes start checked, so one click on each leaves no range selected.
    Click(IDC_HANGUL);
    Click(IDC_ASCII);
    bool asked = false;
    const auto user = AnswerNextMessageBox([&](QMessageBox& box) {
        asked = true;
        EXPECT_EQ(box.text(), QString::fromUtf8("변환할 언어를 선택하세요"));
    });
    // The box opens and is answered inside this click, so the user has to exist before it, and
    // `asked` can be checked as soon as it returns.
    Click(IDOK);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(d.JobRunning());
    EXPECT_TRUE(directory.Entries().empty());
}

TEST_F(MainDialog, LaterRowsOfThePreviewCoverEarlierOnesWhereTheyOverlap) {
    CGlyphGenDlg& d = Open();
    // The overlap needs the tallest font: row 1 starts at y = 5 and, 19 pixels high, ends at 23,
    // three lines into row 2, which starts at 21. At 16 pixels it would end at 20 and touch
    // nothing.
    d.m_ComboSize.SetCurSel(6);  // a 19-pixel preview font
    d.OnSelchangeSize();
    RECT client{};
    GetClientRect(d.m_Preview.m_hWnd, &client);
    HDC whole = typoran::platform::CreateSurfaceDC(client.right, client.bottom);
    SendMessageA(d.m_Preview.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(whole), 0);

    // Rows 1 and 3 alone, as the later rows draw them.
    HDC alone = typoran::platform::CreateSurfaceDC(client.right, client.bottom);
    // The font belongs to the preview and is only borrowed; the surface's former object is kept
    // and selected again once the row is drawn.
    HGDIOBJ previous = SelectObject(alone, d.m_Preview.CurrentFont());
    const char* row1[] = {"가", "나", "다", "라", "마", "바", "사", "아", "자", "차", "카", "파", "타", "하"};
    for (int i = 0; i < 14; ++i) {
        const std::string bytes = typoran::platform::Narrow(row1[i]);
        // Columns are 16 pixels apart from x = 2, so the fourteenth starts at 210. The length is a
        // count of bytes, not of characters.
        TextOutA(alone, 2 + 16 * i, 5, bytes.data(), int(bytes.size()));
    }
    SelectObject(alone, previous);
    // Row 1's cells reach rows 21-23, where row 2 begins: there row 1 shows.
    int compared = 0;
    // Background pixels are compared as well as ink, so row 1 must replace what row 2 drew there,
    // gaps included; that holds only if row 1 is painted after row 2.
    for (int y = 21; y < 24; ++y)
        for (int x = 2; x < 2 + 16 * 14 && x < client.right; ++x, ++compared)
            ASSERT_EQ(GetPixel(whole, x, y), GetPixel(alone, x, y)) << "at " << x << ", " << y;
    // The loop also stops at the client's right edge, and a window too narrow would compare
    // nothing and still pass. At full width it compares 3 × 224 = 672 pixels.
    EXPECT_GT(compared, 0);
    ReleaseDC(nullptr, whole);
    ReleaseDC(nullptr, alone);
}

TEST_F(MainDialog, TheAboutItemOfTheSystemMenuShowsTheAboutBox) {
    CGlyphGenDlg& d = Open();
    QString title;
    const User user(
        [&] {
            QWidget* about = QApplication::activeModalWidget();
            // The main dialog is ruled out by name, so that the Escape below can only reach the
            // about box.
            if (about == nullptr || about == WidgetOf(d) || !about->isVisible()) return false;
            title = about->windowTitle();
            QTest::keyClick(about, Qt::Key_Escape);
            return true;
        },
        std::chrono::milliseconds(2));
    // The about box is answered while this call is under way, so the user is set up first. Should
    // no box open, the title stays empty and the check fails.
    d.SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    EXPECT_EQ(title, "About KIRAV Q7 Typoran");
}

}  // namespace
