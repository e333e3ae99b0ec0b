/*
 * Measures a sample of outlines beside the drawing, then judges the finished image against them.
 * Start comes before Count; the sample, its shifts and a future carry the work from one to the
 * other.
 */
#include "making/LegibilityCounting.h"

#include "making/RunAside.h"

namespace typoran {

void LegibilityCounting::Start(const MakeRequest& request, const GlyphStyle& style,
                               const std::vector<CodePoint>& converted, bool threads) {
    if (!request.countLegibility) return;
    sample_ = LegibilitySample(converted);
    for (const CodePoint cp : sample_) shifts_.push_back(ShiftFor(cp, request.shift, request.rangeShifts));
    // Reads sample_ and shifts_ through `this`, possibly on another thread, so neither may change
    // until Count has the result. The worker number is copied, so `request` need not live that
    // long.
    const auto measure = [this, &style, workers = threads ? request.workers : 1] {
        return MeasureSampleOutlines(style, sample_, shifts_, workers);
    };
    // Without a thread to spare, it is measured when counted.
    outlines_ = RunAside(measure, threads);
}

void LegibilityCounting::Count(const FontImage& image, const std::vector<CodePoint>& converted, MakeReport& report) {
    // The future is invalid when Start returned early, and again once get() has taken its result.
    if (!outlines_.valid()) return;
    // Indexed by code point, so that the several lists merge and a glyph listed twice is left out
    // once.
    std::vector<bool> notDrawnHere(kCodePointCount, false);
    for (const std::vector<CodePoint>* list : {&report.keptFromBase, &report.skipped, &report.overridden})
        for (const CodePoint cp : *list) notDrawnHere[cp] = true;
    for (const auto& [family, codePoints] : report.drawnByFallback)
        for (const CodePoint cp : codePoints) notDrawnHere[cp] = true;
    report.legibility = CountLegibility(image, outlines_.get(), converted, notDrawnHere);
}

}  // namespace typoran
