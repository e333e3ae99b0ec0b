// One whole job of the dialog (NanumGothic, size 24, bold, both ranges),
// against the 11,234 pauses of 2 ms it must contain: the job's own cost is
// what lies above them. Beside it, in the same run, a thread that only
// pauses as often: what the pauses themselves cost on this machine; and one
// that draws each character with FreeType directly before its pause, as the
// job draws it: the floor, since a character drawn after a pause finds the
// caches of its core cold. On
// Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise
// (./build.sh bench runs it also under xvfb-run with the xcb platform).

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/GlyphGenDlg.h"
#include "bench/BareFreeTypeLoop.h"
#include "platform/kernel/Kernel.h"
#include "resources/resource.h"

namespace {

constexpr int kEntries = 11'234;
constexpr DWORD kPauseMilliseconds = 2;
constexpr const char* kNanumGothicBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";

// The job's pauses alone, on a thread of their own as the job's are.
double PausesAlone() {
    const auto start = std::chrono::steady_clock::now();
    std::thread([] {
        for (int k = 0; k < kEntries; ++k) Sleep(kPauseMilliseconds);
    }).join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The pauses again, each after a bare FreeType render of its character.
double PausesAfterBareRenders() {
    const typoran::bench::BareFreeTypeLoop loop(kNanumGothicBold, 24);
    if (!loop.ok()) return 0;
    auto glyphs = std::make_unique<typoran::GlyphBuffer>();
    auto widths = std::make_unique<typoran::RenderedWidths>();
    const auto start = std::chrono::steady_clock::now();
    std::thread([&] {
        for (int k = 0; k < kEntries; ++k) {
            loop.RenderEntry(k, *glyphs, *widths);
            Sleep(kPauseMilliseconds);
        }
    }).join();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    QApplication application(argc, argv);
    const auto scratch = std::filesystem::temp_directory_path() / "typoran-job-bench";
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);

    CGlyphGenDlg dialog;
    if (!dialog.Create(IDD_MAIN)) return 1;
    for (int i = 0; i < dialog.m_ComboFont.GetCount(); ++i) {
        std::string text;
        dialog.m_ComboFont.GetLBText(i, text);
        if (text == "NanumGothic") dialog.m_ComboFont.SetCurSel(i);
    }
    dialog.OnSelchangeFont();

    // The completion message ends the measurement; it is answered at once.
    std::chrono::steady_clock::time_point end;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        end = std::chrono::steady_clock::now();
        user.stop();
        box->button(QMessageBox::Ok)->click();
    });
    user.start(1);
    const auto start = std::chrono::steady_clock::now();
    dialog.OnMake();
    // The window thread waits in its event loop, as in the program.
    QEventLoop loop;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!dialog.JobRunning()) loop.quit();
    });
    watch.start(10);
    loop.exec();
    const double job = std::chrono::duration<double>(end - start).count();
    const double pauses = kEntries * kPauseMilliseconds / 1000.0;
    const double alone = PausesAlone();
    const double floor = PausesAfterBareRenders();
    const std::string platform = QGuiApplication::platformName().toStdString();
    std::printf("dialog's job (%s): %.2f s; its pauses %.2f s, measured alone %.2f s\n", platform.c_str(), job, pauses,
                alone);
    std::printf("dialog's job (%s) / its pauses: %.3fx (goal: at most 1.03x); / the pauses measured alone: %.3fx\n",
                platform.c_str(), job / pauses, job / alone);
    std::printf("dialog's job (%s) / its pauses each after a bare FreeType render (%.2f s): %.3fx\n", platform.c_str(),
                floor, job / floor);
    std::filesystem::remove_all(scratch);
    return 0;
}
