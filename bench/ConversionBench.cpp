// The whole conversion of NanumGothic (size 24, bold, both ranges) through
// the rasterizer, with one worker and with one per core, against a bare
// FreeType loop that renders the same characters into cells: the baseline
// of what the conversion must cost at least. Inside one process; the
// whole-process comparison is bench/WholeProcessBench.sh.

#include <benchmark/benchmark.h>

#include "bench/BareFreeTypeLoop.h"
#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "generation/CharacterConversion.h"
#include "generation/ConversionRepertoire.h"

namespace {

using namespace typoran;

constexpr const char* kNanumGothicBold = "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf";
constexpr int kCellHeight = 24;

int Cores() { return int(std::max(1u, std::thread::hardware_concurrency())); }

void BareFreeTypeLoop(benchmark::State& state) {
    const bench::BareFreeTypeLoop loop(kNanumGothicBold, kCellHeight);
    if (!loop.ok()) {
        state.SkipWithError("NanumGothicBold is not installed (fonts-nanum)");
        return;
    }
    auto glyphs = std::make_unique<GlyphBuffer>();
    auto widths = std::make_unique<RenderedWidths>();
    for (auto _ : state) {
        loop.Run(*glyphs, *widths);
        benchmark::DoNotOptimize(glyphs->slots[0]);
    }
}
BENCHMARK(BareFreeTypeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

void Conversion(benchmark::State& state) {
    auto strings = std::make_unique<CharStringTable>();
    BuildCharStringTable(*strings);
    const std::vector<CharacterToDraw> characters = RepertoireCharacters(*strings);
    GlyphStyle style;
    style.faceName = "NanumGothic";
    ConversionRun run;
    run.workers = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ConvertCharacters(style, characters, run));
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
    if (bare > 0 && one > 0)
        std::printf("conversion, 1 worker / bare FreeType loop: %.2fx (goal: at most 1.5x)\n", one / bare);
    if (one > 0 && two > 0)
        std::printf("conversion, 1 worker / 2 workers: %.2fx faster (goal: at least 1.7x)\n", one / two);
    if (one > 0 && all > 0) std::printf("conversion, 1 worker / %d workers: %.2fx faster\n", Cores(), one / all);
    return 0;
}
