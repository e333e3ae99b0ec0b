// How much writing a new font (the base image with both ranges changed)
// costs over writing the base image alone: the one writer both ways in the
// same run, the basic font as the baseline.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include "bench/RatioReporter.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "fontimage/BaseFontImage.h"
#include "generation/ConversionRepertoire.h"
#include "making/FontFileWriter.h"

namespace {

// The static local runs its initializer on the first call only, so both benchmarks and the cleanup
// in main share one directory per process.
std::filesystem::path ScratchDirectory() {
    static const std::filesystem::path directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "typoran-bench-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string; the
        // finished path is then read back from it.
        if (!::mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return directory;
}

void BasicFontFile(benchmark::State& state) {
    for (auto _ : state) {
        // Each iteration writes to the same path, so the scratch directory does not gain a file
        // per iteration.
        auto written = typoran::WriteFontFile(ScratchDirectory() / "basic.FNT", typoran::BaseFontImage());
        if (!written) state.SkipWithError(written.failure().message.c_str());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(typoran::kFontImageBytes));
}
BENCHMARK(BasicFontFile)->Unit(benchmark::kMillisecond);

void NewFontFileBothRanges(benchmark::State& state) {
    // Every converted cell and width different from the base image's.
    auto image = std::make_unique<typoran::FontImage>(typoran::BaseFontImage());
    // This setup stays ahead of the timed loop, so altering the cells is not measured. Flipping
    // the lowest bit guarantees a difference whatever the old value: a width of 12 becomes 13, and
    // 13 becomes 12. A code point met twice would flip back, so the repertoire must list each one
    // once.
    for (int k = 0; k < typoran::kConvertedEntryCount; ++k) {
        const typoran::CodePoint cp = typoran::ConversionRepertoire(k).codePoint;
        image->Cell(cp).bytes()[0] ^= 0x01;
        image->SetWidth(cp, std::uint8_t(image->Width(cp) ^ 1));
    }
    for (auto _ : state) {
        // The callback hands over a raw pointer; the image stays owned by this function and serves
        // every iteration.
        auto written = typoran::WriteFontFile(ScratchDirectory() / "new.FNT", typoran::BaseFontImage(), [&] {
            return typoran::Expected<typoran::FinishedFont>(typoran::FinishedFont{image.get(), {}});
        });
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
    // These keys must match the registered function names. Neither benchmark uses UseRealTime, so
    // no "/real_time" suffix belongs here.
    const double baseline = reporter.Time("BasicFontFile");
    const double patched = reporter.Time("NewFontFileBothRanges");
    if (baseline > 0 && patched > 0)
        std::printf("new font file (both ranges) / basic font file: %.2fx\n", patched / baseline);
    // The error_code overload keeps a failed removal from throwing, so it cannot change the exit
    // code.
    std::error_code ignored;
    std::filesystem::remove_all(ScratchDirectory(), ignored);
    return 0;
}
