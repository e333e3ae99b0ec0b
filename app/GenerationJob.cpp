#include "app/GenerationJob.h"

#include <array>
#include <filesystem>

#include "app/DialogMessages.h"
#include "app/FaceNameUtf8.h"
#include "app/GlyphGenDlg.h"
#include "fontimage/FontFileWriters.h"
#include "generation/GlyphRasterizer.h"
#include "generation/ProgramBuffers.h"
#include "resources/resource.h"

namespace typoran {

namespace {

// The ten controls a job disables for its run, in order.
constexpr std::array kJobControls{IDC_FONT,   IDC_SIZE,  IDC_WEIGHT,   IDC_UNDERLINE,  IDC_ITALIC,
                                  IDC_HANGUL, IDC_ASCII, IDC_NEW_FONT, IDC_BASIC_FONT, IDOK};

constexpr DWORD kPauseMilliseconds = 2;

// The windows the job reaches, taken once at its start: the dialog object
// may lose its window at any moment (the close step), and a call on a
// window that has gone returns at once.
struct JobWindows {
    HWND dialog;
    HWND progress;
    std::array<HWND, kJobControls.size()> controls;
};

void EnableJobControls(const JobWindows& windows, BOOL enable) {
    for (HWND control : windows.controls) EnableWindow(control, enable);
}

}  // namespace

DWORD GenerationJob(void* argument) {
    auto& dialog = *static_cast<CGlyphGenDlg*>(argument);
    JobWindows windows{dialog.GetSafeHwnd(), dialog.m_Progress.GetSafeHwnd(), {}};
    for (std::size_t i = 0; i < kJobControls.size(); ++i)
        windows.controls[i] = GetDlgItem(windows.dialog, kJobControls[i]);
    auto abandoned = [&dialog] { return dialog.m_Abandoned.load(); };

    BuildCharStringTable();
    SendMessageA(windows.progress, PBM_SETRANGE, 0, MAKELPARAM(0, kConvertedEntryCount));
    SendMessageA(windows.progress, PBM_SETSTEP, 1, 0);
    EnableJobControls(windows, FALSE);

    // The canvas: the top-left corner of IDC_CANVAS in the dialog's
    // client area, where every character is drawn and read back.
    RECT canvas{};
    GetWindowRect(GetDlgItem(windows.dialog, IDC_CANVAS), &canvas);
    POINT origin{canvas.left, canvas.top};
    ScreenToClient(windows.dialog, &origin);

    const RasterizerContext context{
        dialog.m_Options.FaceName,
        dialog.m_Options.SizeIndex,
        dialog.m_Options.WeightIndex,
        origin,
        [&windows] { return GetDC(windows.dialog); },
        [&windows](HDC dc) { ReleaseDC(windows.dialog, dc); },
        [&windows] {
            SendMessageA(windows.progress, PBM_STEPIT, 0, 0);
            Sleep(kPauseMilliseconds);
        },
        ProgramCharStringTable(),
        ProgramGlyphBuffer(),
        ProgramRenderedWidths(),
    };
    for (int k = 0; k < kConvertedEntryCount && !abandoned(); ++k) RasterizeEntry(k, context);

    if (!abandoned()) {
        // A file finished after the dialog has gone is discarded, not kept.
        const auto faceName = FaceNameUtf8(dialog.m_Options.FaceName);
        const Expected<std::filesystem::path> written =
            faceName ? WriteNewFontFile(*faceName, dialog.m_Options.HangulRange != 0, dialog.m_Options.AsciiRange != 0,
                                        ProgramGlyphBuffer(), ProgramRenderedWidths(), std::filesystem::path("."),
                                        [&] { return !abandoned(); })
                     : Expected<std::filesystem::path>(faceName.failure());
        if (!abandoned()) {
            SetWindowPos(windows.dialog, HWND_NOTOPMOST, 0, 0, 0, 0, kTopmostFlags);
            AfxMessageBox(written ? CompletionMessage().c_str()
                                  : WriteFailedMessage(written.failure().message).c_str());
            EnableJobControls(windows, TRUE);
        }
    }
    dialog.m_JobRunning = false;
    return 0;
}

}  // namespace typoran
