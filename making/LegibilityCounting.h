#pragma once
// The legibility counts of make's report (LegibilityCounts.h), in the two
// steps of a conversion: the outlines of the sample measured beside the
// drawing, then the finished image's cells judged against them.

#include <future>
#include <vector>

#include "fontimage/FontImage.h"
#include "making/LegibilityCounts.h"
#include "making/MakeReport.h"
#include "making/MakeRequest.h"

namespace typoran {

class LegibilityCounting {
public:
    LegibilityCounting() = default;
    LegibilityCounting(const LegibilityCounting&) = delete;
    LegibilityCounting& operator=(const LegibilityCounting&) = delete;
    // Waits for the measuring that Start began, if it has not ended (the
    // future of std::async does).
    ~LegibilityCounting() = default;

    // When `request` asks for the counts, starts measuring the outlines of
    // the sample of `converted` (code-point order) in `style` on a thread
    // of its own, with the request's workers; `style` must outlive Count.
    // Without `threads` (a run of one worker, or a page's module that has
    // none), it starts no thread and measures when counted.
    void Start(const MakeRequest& request, const GlyphStyle& style, const std::vector<CodePoint>& converted,
               bool threads);

    // Puts into `report` the counts of `image`'s cells against the outlines
    // Start measured, leaving out the glyphs that this run's face did not
    // draw (kept from the starting file, skipped, overridden, drawn by a
    // fallback face), which `report` lists. Nothing when Start measured
    // nothing. Rethrows what the measuring threw (std::bad_alloc).
    void Count(const FontImage& image, const std::vector<CodePoint>& converted, MakeReport& report);

private:
    std::vector<CodePoint> sample_;
    std::vector<POINT> shifts_;  // as ShiftFor gives each of `sample_`
    std::future<std::vector<SampledOutline>> outlines_;
};

}  // namespace typoran
