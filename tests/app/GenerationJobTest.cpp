// Whole jobs of the dialog: a font made from the chosen face, and the
// dialog closed while a job runs.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app/GlyphGenDlg.h"
#include "fontimage/FontImageLayout.h"
#include "tests/framework/FrameworkTesting.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace typoran::testing;
using typoran::testing_support::ReadWholeFile;
using typoran::testing_support::TempDirectory;

// How long a test waits for a job: a job takes about 23 seconds, longer
// under the sanitizers and on a loaded machine.
constexpr std::chrono::milliseconds kJobPatience = std::chrono::minutes(3);

// The controls that must be disabled from the start of a job until its completion message is
// closed. AllJobControls checks this list.
constexpr int kJobControls[] = {IDC_FONT,   IDC_SIZE,  IDC_WEIGHT,   IDC_UNDERLINE,  IDC_ITALIC,
                                IDC_HANGUL, IDC_ASCII, IDC_NEW_FONT, IDC_BASIC_FONT, IDOK};

// Runs each test with a fresh temporary directory as the current one, because the job writes its
// font file there under a relative name. Tests open the dialog with OpenWithFace, click IDOK and
// then turn the event loop until JobRunning is false.
class GenerationJob : public ::testing::Test {
protected:
    // `previous` is initialised before the body changes the directory, so it holds the place to
    // return to.
    GenerationJob() : previous(std::filesystem::current_path()) { std::filesystem::current_path(directory.path()); }
    ~GenerationJob() override {
        // A job still running after a failed wait is stopped before its
        // dialog goes: it would touch the dialog afterwards.
        if (dialog != nullptr && dialog->JobRunning()) {
            // Setting the flag only asks the job to stop; events must keep running until
            // JobRunning says that it has.
            dialog->m_Job->abandoned = true;
            RunEventsUntil([&] { return !dialog->JobRunning(); });
        }
        // The dialog goes first, then the events it left behind are run, and only then is the
        // current directory changed back. `directory` is destroyed after this body, when the
        // process no longer stands in it.
        dialog.reset();
        RunPendingEvents();
        std::filesystem::current_path(previous);
        CGlyphGenDlg::s_EndProgram = savedEnd;
    }

    // Creates the dialog and picks the entry whose text equals `face`. If no entry matches, the
    // selection stays as it was and the check of FaceName reports it.
    CGlyphGenDlg& OpenWithFace(const char* face) {
        dialog = std::make_unique<CGlyphGenDlg>();
        EXPECT_TRUE(dialog->Create(IDD_MAIN));
        for (int i = 0; i < dialog->m_ComboFont.GetCount(); ++i) {
            std::string text;
            dialog->m_ComboFont.GetLBText(i, text);
            if (text == face) dialog->m_ComboFont.SetCurSel(i);
        }
        // The handler is called directly so that the selection made in code reaches m_Options.
        dialog->OnSelchangeFont();
        EXPECT_EQ(dialog->m_Options.FaceName, face);
        return *dialog;
    }

    // True only when every listed control is in the asked state. A mixture gives false for both
    // arguments, so AllJobControls(false) is not the opposite of AllJobControls(true).
    bool AllJobControls(bool enabled) const {
        for (int id : kJobControls)
            if ((IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != 0) != enabled) return false;
        return true;
    }

    TempDirectory directory;
    std::filesystem::path previous;
    std::unique_ptr<CGlyphGenDlg> dialog;
    // Read when the fixture is constructed, before a test can replace the static hook, which would
    // otherwise stay replaced for later tests.
    void (*savedEnd)(CGlyphGenDlg&) = CGlyphGenDlg::s_EndProgram;
};

// The user callback watches the dialog while RunEventsUntil turns the event loop. It records what
// it sees in local flags, which are checked once the job has ended.
TEST_F(GenerationJob, MakesTheFileKvfontMakesAndGivesTheControlsBackAfterTheMessage) {
    CGlyphGenDlg& d = OpenWithFace("NanumGothic");
    bool disabledDuringJob = false, disabledAtMessage = false;
    int progressAtMessage = -1;
    const User user(
        [&] {
            // Remembered once seen: calls made before the click takes effect find no job running
            // and must not count as a failure.
            if (d.JobRunning() && AllJobControls(false)) disabledDuringJob = true;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return false;
            EXPECT_EQ(box->text(), QString::fromUtf8("글꼴이 만들어 졌습니다"));
            // The controls and the progress are read before OK is clicked, since closing the
            // message lets the dialog enable its controls again.
            disabledAtMessage = AllJobControls(false);
            progressAtMessage = d.m_Progress.GetPos();
            box->button(QMessageBox::Ok)->click();
            return true;
        },
        std::chrono::milliseconds(20), kJobPatience);
    qobject_cast<QAbstractButton*>(WidgetOf(::GetDlgItem(d.m_hWnd, IDOK)))->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !d.JobRunning(); }, EndModalLoops, kJobPatience));
    EXPECT_TRUE(disabledDuringJob);
    EXPECT_TRUE(disabledAtMessage);
    // 11,172 Hangul syllables and 62 letters and digits make 11,234 entries.
    EXPECT_EQ(progressAtMessage, 11'234);
    EXPECT_TRUE(AllJobControls(true));

    // kvfont makes the same file from the same face (stopped, should it
    // take longer than a job may).
    TempDirectory reference;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kJobPatience).count();
    // No output path is given, so kvfont writes into its current directory. The `cd` takes place
    // in the child shell and leaves this process where it is. `-k 10` kills the program if it
    // outlasts the first signal by ten seconds.
    const std::string command = std::string("cd '") + reference.path().string() + "' && timeout -k 10 " +
                                std::to_string(seconds) +
                                " '" KVFONT_PROGRAM "' make --face NanumGothic --as-dialog --jobs 2 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing the bytes of both files.
    EXPECT_TRUE(ReadWholeFile(directory / "KVFONT(NanumGothic).FNT") ==
                ReadWholeFile(reference / "KVFONT(NanumGothic).FNT"));
}

TEST_F(GenerationJob, AFaceThatDrawsSyllablesBlankIsToldBeforeTheCompletionMessage) {
    // NanumSquare draws the syllables beyond its common ones without ink.
    const ScopedLanguage english("en_US.UTF-8");
    CGlyphGenDlg& d = OpenWithFace("NanumSquare");
    std::vector<QString> told;
    const User user(
        [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) return false;
            told.push_back(box->text());
            box->button(QMessageBox::Ok)->click();
            // Two messages are expected, and their order matters: told[0] must be the one about
            // blanks, told[1] the completion.
            return told.size() == 2;
        },
        std::chrono::milliseconds(20), kJobPatience);
    qobject_cast<QAbstractButton*>(WidgetOf(::GetDlgItem(d.m_hWnd, IDOK)))->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !d.JobRunning(); }, EndModalLoops, kJobPatience));
    ASSERT_EQ(told.size(), 2u);
    // 8,693 blanks leave 2,479 syllables that the face does draw.
    EXPECT_TRUE(told[0].startsWith(QString::fromUtf8(
        "8,693 of 11,172 Hangul syllables came out blank (갂 갃 갅 갆 갋 …): this face does not draw them.\n\n")))
        << told[0].toStdString();
    EXPECT_TRUE(told[0].contains("kvfont make --face 'NanumSquare' --as-dialog --missing base"))
        << told[0].toStdString();
    // This text is Korean even though the test has set English; only the message about blanks
    // follows the language here.
    EXPECT_EQ(told[1], QString::fromUtf8("글꼴이 만들어 졌습니다"));
    EXPECT_TRUE(AllJobControls(true));

    // The file is the one kvfont makes, blanks and all; only a blank's width
    // may differ, kept from an earlier job of this process (zero in kvfont's).
    TempDirectory reference;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(kJobPatience).count();
    const std::string command = std::string("cd '") + reference.path().string() + "' && timeout -k 10 " +
                                std::to_string(seconds) +
                                " '" KVFONT_PROGRAM "' make --face NanumSquare --as-dialog --jobs 2 >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto made = ReadWholeFile(directory / "KVFONT(NanumSquare).FNT");
    const auto expected = ReadWholeFile(reference / "KVFONT(NanumSquare).FNT");
    // Both sizes are asserted first, because the comparison and the loop below read the two
    // buffers without checking bounds.
    ASSERT_EQ(made.size(), typoran::kFontImageBytes);
    ASSERT_EQ(expected.size(), typoran::kFontImageBytes);
    EXPECT_TRUE(std::equal(made.begin(), made.begin() + typoran::kGlyphTableBytes, expected.begin()));
    // The width table has one byte a code point, so the distance from its start is the code point
    // to print. A difference passes only where kvfont's byte is zero.
    for (std::size_t at = typoran::kWidthTableOffset; at < typoran::kFontImageBytes; ++at) {
        if (made[at] == expected[at]) continue;
        ASSERT_EQ(expected[at], 0) << "the width of U+" << std::hex << at - typoran::kWidthTableOffset;
    }
}

// A global, because s_EndProgram is a plain function pointer and a lambda that captures cannot be
// converted to one.
CGlyphGenDlg* ended = nullptr;

TEST_F(GenerationJob, ClosingWhileItRunsLeavesNoFileAndNoTemporaryFile) {
    CGlyphGenDlg& d = OpenWithFace("NanumGothic");
    CGlyphGenDlg::s_EndProgram = [](CGlyphGenDlg& closed) { ended = &closed; };
    qobject_cast<QAbstractButton*>(WidgetOf(::GetDlgItem(d.m_hWnd, IDOK)))->click();
    // Waits until more than 200 of the 11,234 entries are done, so that the dialog is closed in
    // the middle of a job and not before it has begun.
    ASSERT_TRUE(RunEventsUntil([&] { return d.m_Progress.GetPos() > 200; }, EndModalLoops, kJobPatience));
    // Copied before the dialog closes, so that IsWindow can be asked about this window whatever
    // m_hWnd holds afterwards.
    HWND window = d.m_hWnd;
    // No events are run between this call and the checks, so OnCancel itself must have seen the
    // job end, the window go and the hook be called by the time it returns.
    d.OnCancel();
    EXPECT_EQ(ended, &d) << "the program ends once the job has let go of the dialog";
    EXPECT_FALSE(d.JobRunning());
    EXPECT_FALSE(IsWindow(window)) << "the dialog has gone";
    // This is the current directory, so a finished font file or a temporary one beside it would
    // show up here.
    EXPECT_TRUE(directory.Entries().empty());
}

}  // namespace
