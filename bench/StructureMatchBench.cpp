// What one call of the structure match costs (glyphs/StructureMatch.h):
// the parts of a whole outline at 8 times (OutlinePartsOf), a 24x24 cell
// matched against them (MatchStructure) and the best shift (BestShift),
// on syllables of NanumGothic Bold at 24 pixels; then the measuring of
// make's whole sample (MeasureSampleOutlines on one worker) and its
// counting (CountLegibility), against the drawing of the same characters
// in the same run (ConvertCharacters on one worker).

#include <benchmark/benchmark.h>

#include "bench/RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fontimage/FontImage.h"
#include "generation/CharacterConversion.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/GdiHandles.h"
#include "making/LegibilityCheck.h"
#include "making/LegibilityCounts.h"

namespace {

using namespace typoran;

GlyphStyle NanumGothic() {
    GlyphStyle style;
    style.faceName = "NanumGothic";
    return style;
}

// A few syllables of few and of many strokes, and a letter.
const CodePoint kCharacters[] = {0xAC00, 0xBDC1, 0xD6D7, 0xB6AB, 0xC6C3, 'A', 'g'};

std::vector<ReferenceCell> References() {
    std::vector<ReferenceCell> references;
    for (const CodePoint cp : kCharacters)
        if (auto reference = OutlineReferenceOf(NanumGothic(), cp)) references.push_back(std::move(*reference));
    return references;
}

// A plausible cell for an outline: ink where half of a cell pixel's
// sub-pixels are.
GlyphCell CellOf(const OutlineParts& parts) {
    int sub[kGlyphSize][kGlyphSize] = {};
    for (const OutlineParts::Cover& cover : parts.covers)
        if (cover.part < parts.pieces && GlyphCell::Contains(cover.x, cover.y))
            sub[cover.y][cover.x] += cover.subpixels;
    return GlyphCell::FromPixels([&](int x, int y) { return sub[y][x] >= kSmallestReferencePart / 2; });
}

void OutlinePartsOfSyllables(benchmark::State& state) {
    const std::vector<ReferenceCell> references = References();
    if (references.empty()) state.SkipWithError("NanumGothic has no outlines here");
    for (auto _ : state)
        for (const ReferenceCell& reference : references) benchmark::DoNotOptimize(OutlinePartsOf(reference));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(references.size()));
}
BENCHMARK(OutlinePartsOfSyllables)->Unit(benchmark::kMicrosecond);

void MatchStructureOfCells(benchmark::State& state) {
    std::vector<OutlineParts> parts;
    std::vector<GlyphCell> cells;
    for (const ReferenceCell& reference : References()) {
        parts.push_back(OutlinePartsOf(reference));
        cells.push_back(CellOf(parts.back()));
    }
    if (parts.empty()) state.SkipWithError("NanumGothic has no outlines here");
    for (auto _ : state)
        for (std::size_t i = 0; i < parts.size(); ++i) benchmark::DoNotOptimize(MatchStructure(cells[i], parts[i], {}));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(parts.size()));
}
BENCHMARK(MatchStructureOfCells)->Unit(benchmark::kMicrosecond);

void BestShiftOfCells(benchmark::State& state) {
    std::vector<OutlineParts> parts;
    std::vector<GlyphCell> cells;
    for (const ReferenceCell& reference : References()) {
        parts.push_back(OutlinePartsOf(reference));
        cells.push_back(CellOf(parts.back()));
    }
    if (parts.empty()) state.SkipWithError("NanumGothic has no outlines here");
    const int reach = int(state.range(0));
    for (auto _ : state)
        for (std::size_t i = 0; i < parts.size(); ++i)
            benchmark::DoNotOptimize(BestShift(cells[i], parts[i], {}, reach));
    state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(parts.size()));
}
BENCHMARK(BestShiftOfCells)->Arg(kShiftReach)->Arg(kFaceShiftReach)->Unit(benchmark::kMicrosecond);

// Make's default conversion list: the syllables, the letters and digits.
std::vector<CodePoint> Converted() {
    std::vector<CodePoint> converted;
    for (CodePoint cp = '0'; cp <= '9'; ++cp) converted.push_back(cp);
    for (CodePoint cp = 'A'; cp <= 'Z'; ++cp) converted.push_back(cp);
    for (CodePoint cp = 'a'; cp <= 'z'; ++cp) converted.push_back(cp);
    for (int i = 0; i < kHangulSyllableCount; ++i) converted.push_back(CodePoint(kFirstHangulSyllable + i));
    return converted;
}

void DrawingOneWorker(benchmark::State& state) {
    const std::vector<CodePoint> converted = Converted();
    std::vector<CharacterToDraw> characters;
    for (const CodePoint cp : converted) characters.push_back(CharacterOf(cp));
    for (auto _ : state) benchmark::DoNotOptimize(ConvertCharacters(NanumGothic(), characters, ConversionRun{}));
}
BENCHMARK(DrawingOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void SampleMeasuredOneWorker(benchmark::State& state) {
    const std::vector<CodePoint> sample = LegibilitySample(Converted());
    for (auto _ : state) benchmark::DoNotOptimize(MeasureSampleOutlines(NanumGothic(), sample, {}, 1));
}
BENCHMARK(SampleMeasuredOneWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void SampleCounted(benchmark::State& state) {
    const std::vector<CodePoint> converted = Converted();
    const std::vector<SampledOutline> outlines =
        MeasureSampleOutlines(NanumGothic(), LegibilitySample(converted), {}, 1);
    // The cells the outlines are counted against: their own plausible cells.
    auto image = std::make_unique<FontImage>();
    for (const SampledOutline& outline : outlines) image->Cell(outline.codePoint) = CellOf(outline.parts);
    for (auto _ : state) benchmark::DoNotOptimize(CountLegibility(*image, outlines, converted, {}));
}
BENCHMARK(SampleCounted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The fonts of the test configuration, so that "NanumGothic" is the one
    // measured.
    setenv("FONTCONFIG_FILE", TYPORAN_TEST_FONTCONFIG, 0);
    benchmark::Initialize(&argc, argv);
    typoran::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double drawing = reporter.Time("DrawingOneWorker/real_time");
    const double measured = reporter.Time("SampleMeasuredOneWorker/real_time");
    const double counted = reporter.Time("SampleCounted/real_time");
    if (drawing > 0 && measured > 0 && counted > 0)
        std::printf(
            "the sample's measuring and counting / the drawing, one worker: %.3f (%.1f + %.1f ms against %.1f)\n",
            (measured + counted) / drawing, measured, counted, drawing);
    return 0;
}
