// The whole conversion of NanumGothic (size 24, bold, both ranges) through
// the rasterizer, with one worker and with one per core, against a bare
// FreeType loop that renders the same characters into cells: the baseline
// of what the conversion must cost at least.

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "generation/BatchConversion.h"
#include "generation/ConversionRepertoire.h"

namespace {

using namespace typoran;

constexpr const char* kNanumGothicBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int kCellHeight = 24;

int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

// What the rasterizer does, written directly against FreeType: the same
// face, the same size rule, monochrome with hinting, each glyph copied into
// its cell.
void BareFreeTypeLoop(benchmark::State& state) {
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, kNanumGothicBold, 0, &face) != 0) {
        state.SkipWithError("NanumGothicBold is not installed (fonts-nanum)");
        return;
    }
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double cellUnits = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    const double scale = kCellHeight / cellUnits;
    FT_Set_Char_Size(face, 0, FT_F26Dot6(kCellHeight * face->units_per_EM / cellUnits * 64 + 0.5), 72, 72);
    const int baseline = int((os2 ? os2->usWinAscent : face->ascender) * scale + 0.5);
    auto glyphs = std::make_unique<GlyphBuffer>();
    for (auto _ : state) {
        for (int k = 0; k < kConvertedEntryCount; ++k) {
            FT_Load_Char(face, ConversionRepertoire(k).codePoint, FT_LOAD_TARGET_MONO | FT_LOAD_RENDER);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            GlyphCell& cell = glyphs->slots[std::size_t(k)];
            cell = GlyphCell();
            for (unsigned y = 0; y < bitmap.rows; ++y)
                for (unsigned x = 0; x < bitmap.width; ++x) {
                    const int column = face->glyph->bitmap_left + int(x);
                    const int row = baseline - face->glyph->bitmap_top + int(y);
                    if ((bitmap.buffer[int(y) * bitmap.pitch + int(x / 8)] >> (7 - x % 8)) & 1 &&
                        GlyphCell::Contains(column, row))
                        cell.SetPixel(column, row, true);
                }
        }
        benchmark::DoNotOptimize(glyphs->slots[0]);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BareFreeTypeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void Conversion(benchmark::State& state) {
    auto strings = std::make_unique<CharStringTable>();
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    BuildCharStringTable(*strings);
    const BatchConversion conversion{"NanumGothic", 3, 1, int(state.range(0))};
    for (auto _ : state) ConvertRepertoire(conversion, *strings, *glyphs, *widths);
}
BENCHMARK(Conversion)->Arg(1)->Arg(2)->Arg(Cores())->Unit(benchmark::kMillisecond)->UseRealTime();


}  // namespace

int main(int argc, char** argv) {
    // The fonts of the test configuration, so that "NanumGothic" is the one
    // the baseline renders.
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    benchmark::Initialize(&argc, argv);
    typoran::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Time("BareFreeTypeLoop/real_time");
    const double one = reporter.Time("Conversion/1/real_time");
    const double two = reporter.Time("Conversion/2/real_time");
    const double all = reporter.Time("Conversion/" + std::to_string(Cores()) + "/real_time");
    if (bare > 0 && one > 0) std::printf("conversion, 1 worker / bare FreeType loop: %.2fx (goal: at most 1.5x)\n", one / bare);
    if (one > 0 && two > 0) std::printf("conversion, 1 worker / 2 workers: %.2fx faster (goal: at least 1.7x)\n", one / two);
    if (one > 0 && all > 0) std::printf("conversion, 1 worker / %d workers: %.2fx faster\n", Cores(), one / all);
    return 0;
}
