/*
 * Judges how well the cells of a font image keep the shapes of a reference face. CheckLegibilityOf
 * opens the reference font once and chooses the way: a font with a bitmap strike is compared cell
 * by cell with its own drawn pixels, any other with its scaled outlines. Both ways first find one
 * shift common to the face and then match each glyph's structure by it, so the structure step
 * cannot run before all glyphs have been fitted. JudgeCell judges a single cell against an outline
 * with a shift its caller already knows, and Badness turns a judged glyph into a number to rank
 * by.
 */
#include "making/LegibilityCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>

#include "generation/CharacterConversion.h"
#include "generation/CharacterOutline.h"
#include "generation/ConversionRepertoire.h"
#include "generation/GdiHandles.h"
#include "platform/gdi/FontResolution.h"

namespace typoran {

namespace {

// Runs `work(index)` for every index below `count` on `workers` threads.
template <typename Work>
void Share(int count, int workers, const Work& work) {
    // No more threads than indexes; the inner max keeps the upper bound at 1 when `count` is 0,
    // since std::clamp needs its bounds in order.
    workers = std::clamp(workers, 1, std::max(1, count));
    std::vector<std::thread> threads;
    // The calling thread takes share 0 itself. With 10 indexes and 4 workers, thread 1 does 1, 5
    // and 9 and the caller 0, 4 and 8. `work` runs on several threads at once, so it may write
    // only to what belongs to its index.
    for (int w = 1; w < workers; ++w)
        threads.emplace_back([&, w] {
            for (int i = w; i < count; i += workers) work(i);
        });
    for (int i = 0; i < count; i += workers) work(i);
    // The threads refer to this call's locals, so they must all be joined before it returns.
    for (std::thread& thread : threads) thread.join();
}

void JudgeAgainstOutlines(const FontImage& image, HFONT font, int pixelSize, int workers, LegibilityCheck& check) {
    // Each outline fitted to its cell from afar first; then every one laid
    // near the shift most of them fit at, so that a glyph drawn apart from
    // its outline is judged where the face's cells lie.
    std::vector<OutlineParts> parts(check.glyphs.size());
    // Sized beforehand so that each worker fills its own slot without a lock; `parts` is kept for
    // the second pass, which then need not fetch the outlines again.
    std::vector<CellShift> fits(check.glyphs.size());
    const int count = int(check.glyphs.size());
    Share(count, workers, [&](int k) {
        CheckedGlyph& glyph = check.glyphs[std::size_t(k)];
        const auto outline = OutlineInCell(font, glyph.codePoint, pixelSize);
        if (!outline) return;
        const ReferenceCell reference = PlaceWholeOutline(*outline);
        // An empty outline (a face that draws the character blank) has no
        // structure to keep.
        if (ReferenceArea(reference) <= 0) return;
        glyph.judged = true;
        const GlyphCell& cell = image.Cell(glyph.codePoint);
        glyph.legibility = MeasureLegibility(cell, reference);
        parts[std::size_t(k)] = OutlinePartsOf(reference);
        fits[std::size_t(k)] = BestShift(cell, parts[std::size_t(k)], {}, kFaceShiftReach);
    });
    // Only judged glyphs vote: the others still hold a default shift and would pull the commonest
    // one towards it.
    std::vector<CellShift> judgedFits;
    for (std::size_t k = 0; k < check.glyphs.size(); ++k)
        if (check.glyphs[k].judged) judgedFits.push_back(fits[k]);
    const CellShift commonest = CommonestShift(judgedFits);
    check.commonestShift = commonest;
    Share(count, workers, [&](int k) {
        CheckedGlyph& glyph = check.glyphs[std::size_t(k)];
        if (!glyph.judged) return;
        const GlyphCell& cell = image.Cell(glyph.codePoint);
        const OutlineParts& outline = parts[std::size_t(k)];
        glyph.structure = MatchStructure(cell, outline, BestShift(cell, outline, commonest));
    });
}

// A bitmap font's cell as an outline at kReferenceScale: each ink pixel
// fully covered.
ReferenceCell ReferenceOfCell(const GlyphCell& cell) {
    // Every cell pixel becomes a block of kReferenceScale by kReferenceScale: cell pixel (2, 0)
    // fills columns 16 to 23 of rows 0 to 7. This lets a bitmap go through the same MatchStructure
    // as an outline.
    ReferenceCell reference;
    reference.coverage.assign(std::size_t(kReferenceSide) * kReferenceSide, 0);
    for (int y = 0; y < kReferenceSide; ++y)
        for (int x = 0; x < kReferenceSide; ++x)
            if (cell.Pixel(x / kReferenceScale, y / kReferenceScale))
                reference.coverage[std::size_t(y) * kReferenceSide + std::size_t(x)] = 255;
    return reference;
}

void JudgeAgainstBitmaps(const FontImage& image, const GlyphStyle& reference, HFONT font, LegibilityCheck& check) {
    // `entries` holds the indexes of the glyphs the font draws with ink; the rest stay unjudged.
    // `characters`, `made` and `drawn` run parallel to it, so i counts in those lists and
    // entries[i] in check.glyphs.
    std::vector<int> entries;
    for (int k = 0; k < int(check.glyphs.size()); ++k)
        if (platform::MatchedFaceDrawsInk(font, check.glyphs[std::size_t(k)].codePoint)) entries.push_back(k);
    std::vector<CharacterToDraw> characters;
    for (int k : entries) characters.push_back(CharacterOf(check.glyphs[std::size_t(k)].codePoint));
    const DrawnCharacters drawnCells = ConvertCharacters(reference, characters, ConversionRun{});

    std::vector<GlyphCell> made, drawn;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CheckedGlyph& glyph = check.glyphs[std::size_t(entries[i])];
        const GlyphCell& bitmap = drawnCells.glyphs[i].cell;
        made.push_back(image.Cell(glyph.codePoint));
        drawn.push_back(bitmap);
        glyph.judged = true;
    }
    // One shift for all cells together, so this needs both lists complete.
    check.agreement = CompareWithBitmapFont(made, drawn);
    // Topology and ink at the shift that fits, as the pixels are judged.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GlyphLegibility& legibility = check.glyphs[std::size_t(entries[i])].legibility;
        const GlyphCell moved = ShiftedCell(made[i], check.agreement.shiftX, check.agreement.shiftY);
        legibility.cell = CellTopology(moved);
        legibility.reference = CellTopology(drawn[i]);
        const int ink = drawn[i].InkPixelCount();
        legibility.inkRatio = ink > 0 ? double(moved.InkPixelCount()) / ink : 0;
        // The cell has already been moved, so it is matched at no further shift.
        check.glyphs[std::size_t(entries[i])].structure =
            MatchStructure(moved, OutlinePartsOf(ReferenceOfCell(drawn[i])), {});
    }
}

}  // namespace

double Badness(const CheckedGlyph& glyph) {
    // The logarithm makes too much and too little ink count alike: ratios 2 and 0.5 both give
    // about 0.69. A ratio of 0, as for a cell without ink, has no logarithm and counts as 10. A
    // fault weighs 100, so structure ranks before ink.
    const double ink = glyph.legibility.inkRatio > 0 ? std::abs(std::log(glyph.legibility.inkRatio)) : 10;
    return glyph.structure.Faults() * 100 + ink;
}

LegibilityCheck CheckLegibility(const FontImage& image, const GlyphStyle& reference, int workers) {
    std::vector<CodePoint> codePoints(kConvertedEntryCount);
    for (int k = 0; k < kConvertedEntryCount; ++k) codePoints[std::size_t(k)] = ConversionRepertoire(k).codePoint;
    return CheckLegibilityOf(image, reference, codePoints, workers);
}

LegibilityCheck CheckLegibilityOf(const FontImage& image, const GlyphStyle& reference,
                                  std::span<const CodePoint> codePoints, int workers) {
    LegibilityCheck check;
    check.glyphs.resize(codePoints.size());
    for (std::size_t k = 0; k < codePoints.size(); ++k) check.glyphs[k].codePoint = codePoints[k];
    // Owns the font for the whole check; the judging functions only borrow the handle.
    const OwnedFont font = StyleFont(reference);
    check.againstBitmaps = platform::ResolutionOf(font.get()).strikeHeight > 0;
    if (check.againstBitmaps)
        JudgeAgainstBitmaps(image, reference, font.get(), check);
    else
        JudgeAgainstOutlines(image, font.get(), reference.rendering.pixelSize, workers, check);
    return check;
}

CheckedGlyph JudgeCell(const GlyphCell& cell, const GlyphStyle& reference, CodePoint codePoint, CellShift commonest) {
    CheckedGlyph glyph;
    glyph.codePoint = codePoint;
    const OwnedFont font = StyleFont(reference);
    // A bitmap reference has no outline to match, so the glyph comes back with `judged` false, as
    // it does for a missing or blank outline below.
    if (platform::ResolutionOf(font.get()).strikeHeight > 0) return glyph;
    const auto outline = OutlineInCell(font.get(), codePoint, reference.rendering.pixelSize);
    if (!outline) return glyph;
    const ReferenceCell whole = PlaceWholeOutline(*outline);
    if (ReferenceArea(whole) <= 0) return glyph;
    glyph.judged = true;
    glyph.legibility = MeasureLegibility(cell, whole);
    const OutlineParts parts = OutlinePartsOf(whole);
    // The same steps as the second pass of JudgeAgainstOutlines, so a cell judged here with that
    // check's commonestShift compares directly with its glyphs.
    glyph.structure = MatchStructure(cell, parts, BestShift(cell, parts, commonest));
    return glyph;
}

std::optional<ReferenceCell> OutlineReferenceOf(const GlyphStyle& reference, CodePoint codePoint) {
    const OwnedFont font = StyleFont(reference);
    const auto outline = OutlineInCell(font.get(), codePoint, reference.rendering.pixelSize);
    // Only a missing outline gives nullopt; a blank one still gives a reference, with no area.
    if (!outline) return std::nullopt;
    return PlaceWholeOutline(*outline);
}

}  // namespace typoran
