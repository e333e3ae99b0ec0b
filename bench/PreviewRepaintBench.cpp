// One repaint of the dialog's preview with the default options (size 24,
// so a 16-pixel preview font, bold) and NanumGothic: the preview's erase
// handler (one fill and 58 text outputs through the platform's device
// context), and the whole repaint as Qt asks for it (the handler, then the
// surface shown in the window). The baseline, in the same run: the same 58
// characters drawn with FreeType directly into a buffer of the preview's
// size. With the fonts of the test configuration, on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise (./build.sh bench runs it
// also under xvfb-run with the xcb platform).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/GlyphGenDlg.h"
#include "bench/RatioReporter.h"
#include "platform/framework/WindowHandle.h"
#include "platform/gdi/Surface.h"
#include "resources/resource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr const char* kNanumGothicBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int kCellHeight = 16;  // the preview's font at the default size

// The preview's 58 characters, in its four rows.
constexpr const char32_t* kRows[] = {U"가나다라마바사아자차카파타하", U"ABCDEFGHIJKLMN", U"새아침햇살가득키라Q7",
                                     U"MorningLightKIRAVQ7"};
constexpr int kRowTops[] = {5, 21, 42, 58};

// Each benchmark in short repetitions, interleaved with the others' (main
// turns that on), so that a change of the machine's load falls on all of
// them alike; the figures are the medians.
constexpr int kRepetitions = 9;
void Repeated(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(0.1)->Repetitions(kRepetitions)->ReportAggregatesOnly();
}
// How Google Benchmark names the median of those repetitions.
const std::string kMedian = "/min_time:0.100/repeats:" + std::to_string(kRepetitions) + "/real_time_median";

std::unique_ptr<CGlyphGenDlg> dialog;

// The dialog as the program makes it, NanumGothic chosen, shown.
CGlyphGenDlg& Dialog() {
    if (dialog) return *dialog;
    dialog = std::make_unique<CGlyphGenDlg>();
    if (!dialog->Create(IDD_MAIN)) std::abort();
    for (int i = 0; i < dialog->m_ComboFont.GetCount(); ++i) {
        std::string text;
        dialog->m_ComboFont.GetLBText(i, text);
        if (text == "NanumGothic") dialog->m_ComboFont.SetCurSel(i);
    }
    dialog->OnSelchangeFont();
    const LOGFONT& font = dialog->m_Preview.CurrentLogicalFont();
    if (std::string(font.lfFaceName) != "NanumGothic" || font.lfHeight != kCellHeight || font.lfWeight != FW_BOLD) {
        std::fprintf(stderr, "the preview does not show NanumGothic Bold at %d pixels (fonts-nanum)\n", kCellHeight);
        std::exit(1);
    }
    dialog->ShowWindow(SW_SHOW);
    QApplication::processEvents();
    return *dialog;
}

RECT PreviewClient() {
    RECT client{};
    GetClientRect(Dialog().m_Preview.m_hWnd, &client);
    return client;
}

void BareFreeType(benchmark::State& state) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kNanumGothicBold, 0, &face) != 0) {
        state.SkipWithError("NanumGothicBold is not installed (fonts-nanum)");
        return;
    }
    // The platform's size rule: the win ascent plus descent is the cell.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double cellUnits = os2->usWinAscent + os2->usWinDescent;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(kCellHeight * face->units_per_EM / cellUnits * 64 + 0.5), 72, 72);
    const int ascent = int(os2->usWinAscent * kCellHeight / cellUnits + 0.5);
    const RECT client = PreviewClient();
    const int width = client.right, height = client.bottom;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), 0xFFFFFFu);
        for (int row = 0; row < 4; ++row) {
            int pen = 2;
            for (const char32_t* c = kRows[row]; *c != 0; ++c) {
                FT_Load_Char(face, *c, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
                const FT_GlyphSlot slot = face->glyph;
                const FT_Bitmap& bitmap = slot->bitmap;
                for (unsigned y = 0; y < bitmap.rows; ++y) {
                    const int py = kRowTops[row] + ascent - slot->bitmap_top + int(y);
                    if (py < 0 || py >= height) continue;
                    for (unsigned x = 0; x < bitmap.width; ++x) {
                        const int px = pen + slot->bitmap_left + int(x);
                        if (px < 0 || px >= width) continue;
                        if ((bitmap.buffer[int(y) * bitmap.pitch + int(x / 8)] >> (7 - x % 8)) & 1)
                            pixels[std::size_t(py) * std::size_t(width) + std::size_t(px)] = 0;
                    }
                }
                pen += int((slot->advance.x + 32) >> 6);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BareFreeType)->Apply(Repeated);

// The preview's erase handler into a context over a surface of its size.
void PreviewErase(benchmark::State& state) {
    CGlyphGenDlg& d = Dialog();
    const RECT client = PreviewClient();
    HDC context = typoran::platform::CreateSurfaceDC(client.right, client.bottom);
    for (auto _ : state) SendMessageA(d.m_Preview.m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(context), 0);
    ReleaseDC(nullptr, context);
}
BENCHMARK(PreviewErase)->Apply(Repeated);

// The whole repaint: invalidated, then painted by Qt at once.
void PreviewRepaint(benchmark::State& state) {
    CGlyphGenDlg& d = Dialog();
    QWidget* widget = d.m_Preview.m_hWnd->widget;
    for (auto _ : state) {
        InvalidateRect(d.m_Preview.m_hWnd, nullptr, TRUE);
        widget->repaint();
    }
}
BENCHMARK(PreviewRepaint)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    QApplication application(argc, argv);
    // Interleaved unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    typoran::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BareFreeType" + kMedian);
    const double erase = reporter.Time("PreviewErase" + kMedian);
    const double repaint = reporter.Time("PreviewRepaint" + kMedian);
    const std::string platform = QGuiApplication::platformName().toStdString();
    if (bare > 0 && erase > 0)
        std::printf("preview's erase handler (%s) / FreeType directly: %.2fx (%.3f ms)\n", platform.c_str(),
                    erase / bare, erase / 1000);
    if (bare > 0 && repaint > 0)
        std::printf("preview repaint (%s): %.3f ms (goal: at most 3 ms), %.2fx FreeType directly\n", platform.c_str(),
                    repaint / 1000, repaint / bare);
    dialog.reset();
    return 0;
}
