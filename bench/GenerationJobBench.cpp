// One whole job of the dialog (NanumGothic, size 24, bold, both ranges) on
// Qt's offscreen platform, against the 11,234 pauses of 2 ms it must
// contain: the job's own cost is what lies above them.

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/GlyphGenDlg.h"
#include "resources/resource.h"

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
    const double pauses = 11'234 * 0.002;
    std::printf("job %.2f s, pauses %.2f s: %.3fx (goal: at most 1.05x)\n", job, pauses, job / pauses);
    std::filesystem::remove_all(scratch);
    return 0;
}
