/*
 * Estimates how many glyphs of a font image keep the structure of their outlines, from a sample
 * rather than the whole list. The sample is picked from the converted code points, its outlines
 * are measured once on worker threads, and an image's cells are then matched against those parts.
 * Measuring needs no image, so it can run before the cells exist. The per-group tallies are scaled
 * up to the group's full size only when an estimate is asked for.
 */
#include "making/LegibilityCounts.h"

#include <cmath>

#include "generation/CharacterOutline.h"
#include "generation/ConversionWorkers.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/GdiHandles.h"

namespace typoran {

namespace {

bool IsLetterOrDigit(CodePoint cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9');
}

// The outline of `codePoint` in `font` at an em of `pixelSize`, moved by
// `shift` cell pixels as its cell is; judged when it has an outline with ink.
SampledOutline MeasureOutline(HFONT font, int pixelSize, CodePoint codePoint, POINT shift) {
    SampledOutline sampled{codePoint, false, {}};
    auto outline = OutlineInCell(font, codePoint, pixelSize);
    if (!outline) return sampled;
    // The shift is in cell pixels and the outline in the finer reference grid, hence the scale; a
    // larger ascent moves the glyph down.
    outline->glyph.left += shift.x * kReferenceScale;
    outline->ascent += shift.y * kReferenceScale;
    const ReferenceCell reference = PlaceWholeOutline(*outline);
    // A face that draws the character blank has no structure to keep.
    if (ReferenceArea(reference) <= 0) return sampled;
    sampled.judged = true;
    sampled.parts = OutlinePartsOf(reference);
    return sampled;
}

}  // namespace

LegibilityGroup LegibilityGroupOf(CodePoint cp) {
    if (IsHangulSyllable(cp)) return LegibilityGroup::Syllables;
    if (IsLetterOrDigit(cp)) return LegibilityGroup::LettersAndDigits;
    return LegibilityGroup::Others;
}

std::vector<CodePoint> LegibilitySample(std::span<const CodePoint> converted) {
    std::vector<CodePoint> sample;
    int others = 0;  // the other characters seen so far
    for (const CodePoint cp : converted) {
        switch (LegibilityGroupOf(cp)) {
            case LegibilityGroup::Syllables:
                // Chosen by distance from the first syllable, not by place in the list: offsets 0,
                // 11, 22 are taken whichever other syllables are converted.
                if ((cp - kFirstHangulSyllable) % kLegibilitySampleStep == 0) sample.push_back(cp);
                break;
            case LegibilityGroup::LettersAndDigits:
                sample.push_back(cp);
                break;
            case LegibilityGroup::Others:
                // Chosen by place among the others: the 1st, 12th, 23rd. The counter must advance
                // for skipped ones too.
                if (others++ % kLegibilitySampleStep == 0) sample.push_back(cp);
                break;
        }
    }
    return sample;
}

std::vector<SampledOutline> MeasureSampleOutlines(const GlyphStyle& style, std::span<const CodePoint> sample,
                                                  std::span<const POINT> shifts, int workers) {
    // Sized beforehand so that workers write only their own chunk's slots, without a lock and in
    // sample order.
    std::vector<SampledOutline> outlines(sample.size());
    const OwnedFont font = StyleFont(style);
    RunWorkers(workers, {}, int(sample.size()), [&](WorkerChunks& chunks) {
        while (const auto chunk = chunks.Next())
            for (int i = chunk->first; i < chunk->last; ++i) {
                const auto k = std::size_t(i);
                outlines[k] = MeasureOutline(font.get(), style.rendering.pixelSize, sample[k],
                                             shifts.empty() ? POINT{0, 0} : shifts[k]);
            }
    });
    return outlines;
}

int SampledGroup::Estimated(int count) const {
    // With 11172 converted, 1016 sampled and a count of 508, this gives 5586. Multiplying as
    // double keeps the product from overflowing int.
    return sampled == 0 ? 0 : int(std::lround(double(count) * converted / sampled));
}

int LegibilityCounts::Estimated(int SampledGroup::*count) const {
    int total = 0;
    // Scaled group by group, because letters and digits are sampled whole and the rest thinly.
    for (const SampledGroup& group : groups) total += group.Estimated(group.*count);
    return total;
}

bool LegibilityCounts::Many() const {
    const int judged = Estimated(&SampledGroup::judged);
    // Subtracting the kept counts a glyph once, even one both split and merged.
    const int notKept = judged - Estimated(&SampledGroup::kept);
    // Without the first test, zero judged glyphs would pass as 0 >= 0.
    return notKept > 0 && notKept >= kSuggestLegibleShare * judged;
}

LegibilityCounts CountLegibility(const FontImage& image, std::span<const SampledOutline> outlines,
                                 std::span<const CodePoint> converted, const std::vector<bool>& notDrawnHere) {
    LegibilityCounts counts;
    counts.counted = true;
    for (const CodePoint cp : converted) ++counts.groups[int(LegibilityGroupOf(cp))].converted;
    std::vector<const SampledOutline*> judged;
    for (const SampledOutline& outline : outlines) {
        ++counts.groups[int(LegibilityGroupOf(outline.codePoint))].sampled;
        if (outline.judged && (notDrawnHere.empty() || !notDrawnHere[outline.codePoint])) judged.push_back(&outline);
    }
    std::vector<CellShift> fits;
    // A first pass fits each cell freely; the second refits it near the commonest shift, so an odd
    // glyph cannot settle far from its font.
    for (const SampledOutline* outline : judged)
        fits.push_back(BestShift(image.Cell(outline->codePoint), outline->parts, {}, kFaceShiftReach));
    const CellShift commonest = CommonestShift(fits);
    for (const SampledOutline* outline : judged) {
        SampledGroup& group = counts.groups[int(LegibilityGroupOf(outline->codePoint))];
        const GlyphCell& cell = image.Cell(outline->codePoint);
        const StructureMatch match = MatchStructure(cell, outline->parts, BestShift(cell, outline->parts, commonest));
        ++group.judged;
        group.kept += match.Kept();
        group.split += match.Split();
        group.merged += match.Merged();
        group.lost += match.Lost();
        group.specks += match.HasSpecks();
    }
    return counts;
}

}  // namespace typoran
