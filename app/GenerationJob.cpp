#include "app/GenerationJob.h"

#include "app/DialogMessages.h"
#include "app/DialogRequest.h"
#include "fontimage/BaseFontImage.h"
#include "making/FontFileWriter.h"
#include "making/MakeFont.h"
#include "resources/resource.h"

namespace typoran {

namespace {

// The controls a job disables for its run, in order.
constexpr std::array<int, kJobControlCount> kJobControls{IDC_FONT,       IDC_SIZE,   IDC_WEIGHT, IDC_UNDERLINE,
                                                         IDC_ITALIC,     IDC_HANGUL, IDC_ASCII,  IDC_NEW_FONT,
                                                         IDC_BASIC_FONT, IDOK};

constexpr DWORD kPauseMilliseconds = 2;

// The program-wide strings of the conversion list, and the widths last
// measured from ink for each entry in this run: all zero at the start, and
// only the job's thread touches them (one job runs at a time).
CharStringTable& ProgramCharStringTable() {
    static CharStringTable table;
    return table;
}
RenderedWidths& ProgramRenderedWidths() {
    static RenderedWidths widths;
    return widths;
}

void EnableJobControls(const GenerationOrder& order, BOOL enable) {
    for (HWND control : order.controls) EnableWindow(control, enable);
}

// The canvas: the top-left corner of IDC_CANVAS in the dialog's client
// area, where every character is drawn and read back.
POINT CanvasOrigin(const GenerationOrder& order) {
    RECT canvas{};
    GetWindowRect(order.canvas, &canvas);
    POINT origin{canvas.left, canvas.top};
    ScreenToClient(order.dialog, &origin);
    return origin;
}

// Of the glyphs `report` found without ink, those of the ranges `options`
// selects: the blanks the new file has.
BlankGlyphs BlanksInSelectedRanges(const MakeReport& report, const FontOptions& options) {
    BlankGlyphs blank;
    for (const CodePoint cp : report.withoutInk) {
        if (IsHangulSyllable(cp)) {
            if (options.HangulRange != 0) blank.hangul.push_back(cp);
        } else if (options.AsciiRange != 0) {
            blank.lettersAndDigits.push_back(cp);
        }
    }
    return blank;
}

}  // namespace

std::unique_ptr<GenerationOrder> OrderFor(HWND dialog, const FontOptions& options, std::shared_ptr<JobState> state) {
    auto order = std::make_unique<GenerationOrder>();
    order->options = options;
    order->dialog = dialog;
    order->progress = GetDlgItem(dialog, IDC_PROGRESS);
    order->canvas = GetDlgItem(dialog, IDC_CANVAS);
    for (std::size_t i = 0; i < kJobControls.size(); ++i) order->controls[i] = GetDlgItem(dialog, kJobControls[i]);
    order->state = std::move(state);
    return order;
}

DWORD GenerationJob(void* argument) {
    const std::unique_ptr<GenerationOrder> order(static_cast<GenerationOrder*>(argument));
    JobState& state = *order->state;
    const auto abandoned = [&state] { return state.abandoned.load(); };

    BuildCharStringTable(ProgramCharStringTable());
    SendMessageA(order->progress, PBM_SETRANGE, 0, MAKELPARAM(0, kConvertedEntryCount));
    SendMessageA(order->progress, PBM_SETSTEP, 1, 0);
    EnableJobControls(*order, FALSE);

    // Every character is drawn on the dialog itself; between its cell and
    // its width the progress bar steps and the job pauses.
    const WindowCanvas window{
        [dialog = order->dialog] { return GetDC(dialog); },
        [dialog = order->dialog](HDC dc) { ReleaseDC(dialog, dc); },
        CanvasOrigin(*order),
        [progress = order->progress] {
            SendMessageA(progress, PBM_STEPIT, 0, 0);
            Sleep(kPauseMilliseconds);
        },
    };
    MakeHooks hooks;
    hooks.window = &window;
    hooks.cancelled = abandoned;
    const MakeRequest request = DialogRequest(order->options, ProgramCharStringTable());
    std::unique_ptr<FontImage> image;
    BlankGlyphs blank;
    const auto finish = [&]() -> Expected<FinishedFont> {
        auto made = MakeFont(request, hooks);
        if (!made) return made.failure();
        image = DialogFontImage(*made->image, order->options, ProgramRenderedWidths());
        blank = BlanksInSelectedRanges(made->report, order->options);
        return FinishedFont{image.get(), {}};
    };
    // A file finished after the dialog has gone is discarded, not kept.
    const auto target = NewFontFilePath(order->options);
    const Expected<> written = target ? WriteFontFile(*target, BaseFontImage(), finish, [&] { return !abandoned(); })
                                      : Expected<>(target.failure());
    if (!target) finish();  // the list is drawn all the same

    if (!abandoned()) {
        SetWindowPos(order->dialog, HWND_NOTOPMOST, 0, 0, 0, 0, kTopmostFlags);
        // A file with blank glyphs is told before it is called done.
        if (const std::string blanks = BlankGlyphsMessage(blank, KvfontMakeCommand(order->options));
            written && !blanks.empty())
            AfxMessageBox(blanks.c_str(), MB_ICONEXCLAMATION);
        AfxMessageBox(written ? CompletionMessage().c_str() : WriteFailedMessage(written.failure().message).c_str());
        EnableJobControls(*order, TRUE);
    }
    state.running = false;
    return 0;
}

}  // namespace typoran
