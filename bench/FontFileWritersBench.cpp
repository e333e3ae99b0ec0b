// How much the patching of a new font costs over writing the base image
// alone: both writers in the same run, the basic font as the baseline.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench/RatioReporter.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fontimage/FontFileWriters.h"

namespace {

// The directory is made when first asked for and its path kept for the rest of the run. The
// initial mkdtemp therefore falls inside whichever benchmark runs first, or in main's cleanup if
// none did.
std::filesystem::path ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "typoran-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return directory;
}

void BasicFontFile(benchmark::State& state) {
    for (auto _ : state) {
        auto written = typoran::WriteBasicFontFile(ScratchDirectory());
        if (!written) state.SkipWithError(written.failure().message.c_str());
    }
    // Iterations times the image size gives the report a throughput beside the time, computed
    // alike in both benchmarks so that the two rates compare.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(typoran::kFontImageBytes));
}
BENCHMARK(BasicFontFile)->Unit(benchmark::kMillisecond);

void NewFontFileBothRanges(benchmark::State& state) {
    // The buffers are created once, before timing starts, and no glyph is rendered into them: the
    // figure holds the cost of writing, not of rasterizing.
    auto glyphs = std::make_unique<typoran::GlyphBuffer>();
    auto widths = std::make_unique<typoran::RenderedWidths>();
    for (auto _ : state) {
        auto written = typoran::WriteNewFontFile("Bench", true, true, *glyphs, *widths, ScratchDirectory());
        if (!written) state.SkipWithError(written.failure().message.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(typoran::kFontImageBytes));
}
BENCHMARK(NewFontFileBothRanges)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    typoran::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double baseline = reporter.Time("BasicFontFile");
    const double patched = reporter.Time("NewFontFileBothRanges");
    // Requiring both times to be positive avoids a division by zero and prints no ratio without
    // two measurements. With 4 ms for the basic font and 6 ms for the new one, the line shows
    // 1.50x.
    if (baseline > 0 && patched > 0)
        std::printf("new font file (both ranges) / basic font file: %.2fx\n", patched / baseline);
    std::error_code ignored;
    // Removes the directory with whatever the writers left in it; an error is dropped, as the
    // results are already printed.
    std::filesystem::remove_all(ScratchDirectory(), ignored);
    return 0;
}
