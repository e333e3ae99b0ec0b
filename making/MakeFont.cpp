#include "making/MakeFont.h"

#include <algorithm>
#include <future>
#include <map>
#include <optional>

#include "codepoints/UndrawnCodePoints.h"
#include "faces/FallbackFaces.h"
#include "faces/InstalledFaces.h"
#include "generation/GdiHandles.h"
#include "generation/InklessCharacters.h"
#include "making/LegibilityCounting.h"
#include "making/RunAside.h"
#include "making/WidthRules.h"
#include "platform/gdi/FontResolution.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

namespace {

// The report's account of the request, before anything is drawn.
MakeReport ReportOf(const MakeRequest& request, int converted) {
    MakeReport report;
    report.size = request.cellHeight;
    report.bold = request.weight >= kBoldWeight;
    report.hangul = request.codePoints.hangul;
    report.ascii = request.codePoints.ascii;
    report.rendering = request.rendering;
    report.shiftX = request.shift.x;
    report.shiftY = request.shift.y;
    report.rangeShifts = request.rangeShifts;
    report.converted = converted;
    report.ranges = request.codePoints.ranges;
    report.base = request.baseFile;
    report.keepWidths = request.widths == WidthsRule::Keep;
    report.missingTreatment = request.missing == MissingRule::Base       ? "base"
                              : request.missing == MissingRule::Fallback ? "fallback"
                                                                         : "";
    return report;
}

// Why the face of `resolution` cannot make a font: no font file behind it,
// no installed face that draws a single converted character, or a name no
// installed family has.
std::optional<std::string> RefusedFace(const MakeRequest& request, const platform::FontResolution& resolution,
                                       HFONT font, const std::vector<CodePoint>& converted) {
    const std::string& face = resolution.requestedFamily;
    if (resolution.file.empty())
        return "no usable font file was found for the face \"" + face + "\"; 'kvfont faces' lists the installed ones";
    // Usually the first character answers.
    const bool anyDrawn = converted.empty() || std::any_of(converted.begin(), converted.end(), [&](CodePoint cp) {
                              return !platform::FamilyDrawing(font, cp).empty();
                          });
    if (!anyDrawn)
        return "no installed face draws the characters to convert in the face \"" + face +
               "\"; 'kvfont faces' lists the installed ones";
    // A typed name that no installed family has is a mistake more often
    // than a wish for the desktop's substitute.
    if (resolution.substitute && !request.allowSubstitute) {
        return "no installed face is called '" + request.face + "'; " + SimilarNamesHint(request.face) +
               " (--allow-substitute makes it in the desktop's substitute)";
    }
    return std::nullopt;
}

// Of `converted`, the characters the face `family` lacks, by the family
// that draws each instead ("" for none), in code-point order.
std::map<std::string, std::vector<CodePoint>> LackingCharacters(const GlyphStyle& style, const std::string& family,
                                                                const std::vector<CodePoint>& converted) {
    const OwnedFont font = StyleFont(style);
    std::map<std::string, std::vector<CodePoint>> lacking;
    for (const CodePoint cp : converted) {
        std::string drawing = platform::FamilyDrawing(font.get(), cp);
        if (drawing != family) lacking[std::move(drawing)].push_back(cp);
    }
    return lacking;
}

// Puts the drawn glyphs into `image`, a copy of `start`, deciding for each
// missing character what the missing rule says, and records in `report`
// which face drew each character the face lacks and where each missing one
// came from; characters drawn again by a fallback face are drawn with
// `run`. A code point that no face should draw and the face lacks keeps the
// start's glyph whatever the rule. A face of bitmap strikes holds what it
// means: a glyph of it without ink is a blank, not a missing character, and
// its glyphs take its own advances for their widths.
void PlaceGlyphs(const MakeRequest& request, const GlyphStyle& style, HFONT font,
                 std::span<const CharacterToDraw> characters, const std::vector<DrawnGlyph>& drawn,
                 const ConversionRun& run, const FontImage& start, MakeReport& report, FontImage& image) {
    // The lookup's families, which drew the lacking characters in `drawn`;
    // report.lacking is made again from what reaches the image.
    const std::map<std::string, std::vector<CodePoint>> lookedUp = std::move(report.lacking);
    report.lacking.clear();
    std::vector<bool> lacked(kCodePointCount, false);
    std::vector<const std::string*> desktopFamily(kCodePointCount, nullptr);
    for (const auto& [family, codePoints] : lookedUp)
        for (const CodePoint cp : codePoints) lacked[cp] = true, desktopFamily[cp] = &family;
    const bool bitmapFace = report.resolution.strikeHeight > 0;

    // The glyph, and its width: `advance` (a bitmap face's own), else
    // measured from the ink.
    const auto place = [&](CodePoint cp, const DrawnGlyph& glyph, std::optional<int> advance) {
        image.Cell(cp) = glyph.cell;
        int width = start.Width(cp);
        if (request.widths != WidthsRule::Keep) {
            if (advance)
                width = std::clamp(*advance, 0, 255);
            else if (glyph.rightmostInkColumn >= 0)
                width = WidthFromInk(glyph.rightmostInkColumn, cp);
            else if (request.codePoints.InDialogRanges(cp))
                width = 0;
        }
        image.SetWidth(cp, std::uint8_t(width));
    };
    // A bitmap face's advance for its own glyph of character i, moved with
    // the glyph as a measured width is.
    const auto ownAdvance = [&](std::size_t i) -> std::optional<int> {
        if (!bitmapFace) return std::nullopt;
        const auto advance = platform::MatchedFaceAdvance(font, characters[i].codePoint, request.rendering);
        if (!advance) return std::nullopt;
        return *advance + (run.shifts.empty() ? request.shift.x : run.shifts[i].x);
    };
    const auto keep = [&](CodePoint cp, KeptBecause why) {
        report.keptFromBase.push_back(cp);
        report.keptBecause[why].push_back(cp);
        if (lacked[cp]) report.lacking[""].push_back(cp);
    };
    const auto drawnByFallback = [&](CodePoint cp, const std::string& family) {
        report.drawnByFallback[family].push_back(cp);
        if (lacked[cp]) report.lacking[family].push_back(cp);
    };

    // Without the lookup of every character, these few are looked up here.
    const auto faceLacks = [&](CodePoint cp) {
        return request.findLacking ? lacked[cp] : platform::FamilyDrawing(font, cp) != report.resolution.family;
    };
    std::vector<CharacterToDraw> fallbacks;
    std::vector<POINT> fallbackShifts;  // as `run.shifts`
    std::vector<std::string> fallbackFamilies;
    const ChosenFallbackFaces chosen(style, request.fallbackFaces);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const CodePoint cp = characters[i].codePoint;
        if (NoFaceShouldDraw(cp) && faceLacks(cp)) {
            report.skipped.push_back(cp);
            continue;
        }
        const bool inked = drawn[i].rightmostInkColumn >= 0 || DrawsWithoutInk(cp);
        const bool empty = !lacked[cp] && !inked && !bitmapFace;
        if (empty) report.drawnEmpty.push_back(cp);
        if ((!lacked[cp] && !empty) || request.missing == MissingRule::AsDrawn) {
            place(cp, drawn[i], ownAdvance(i));
            if (lacked[cp]) report.lacking[*desktopFamily[cp]].push_back(cp);
            continue;
        }
        if (request.missing == MissingRule::Base) {
            keep(cp, KeptBecause::MissingBase);
            continue;
        }
        // --missing fallback: the faces the user chose come first, then the
        // desktop's own fallback, which drew a character the face lacks in
        // `drawn` already.
        std::optional<FallbackChoice> choice = chosen.For(cp);
        if (!choice && lacked[cp]) {
            const std::string& family = *desktopFamily[cp];
            if (family.empty()) {
                keep(cp, KeptBecause::NoOtherFace);  // not the missing-glyph box
            } else if (!inked) {
                keep(cp, KeptBecause::FallbackWithoutInk);
            } else {
                place(cp, drawn[i], std::nullopt);
                drawnByFallback(cp, family);
            }
            continue;
        }
        if (!choice) {
            const std::string family = platform::FallbackFamilyFor(font, cp);
            const auto name = platform::Utf8ToCp949(family);
            if (family.empty() || !name || NoFaceShouldDraw(cp)) {
                keep(cp, KeptBecause::NoOtherFace);  // no blank either
                continue;
            }
            choice = FallbackChoice{family, *name};
        }
        CharacterToDraw again = characters[i];
        again.faceName = choice->faceName;
        fallbacks.push_back(std::move(again));
        if (!run.shifts.empty()) fallbackShifts.push_back(run.shifts[i]);
        fallbackFamilies.push_back(choice->family);
    }

    ConversionRun again = run;
    again.progress = {};
    again.shifts = fallbackShifts;
    const std::vector<DrawnGlyph> redrawn = ConvertCharacters(style, fallbacks, again).glyphs;
    for (std::size_t i = 0; i < fallbacks.size(); ++i) {
        const CodePoint cp = fallbacks[i].codePoint;
        if (redrawn[i].rightmostInkColumn < 0) {
            keep(cp, KeptBecause::FallbackWithoutInk);
            continue;
        }
        place(cp, redrawn[i], std::nullopt);
        drawnByFallback(cp, fallbackFamilies[i]);
    }
    for (std::vector<CodePoint>* list : {&report.skipped, &report.drawnEmpty, &report.keptFromBase})
        std::sort(list->begin(), list->end());
    for (auto* lists : {&report.lacking, &report.drawnByFallback})
        for (auto& [family, codePoints] : *lists) std::sort(codePoints.begin(), codePoints.end());
    for (auto& [why, codePoints] : report.keptBecause) std::sort(codePoints.begin(), codePoints.end());
}

// What reached the image: the glyphs of this run (converted or
// overridden) without ink, touching the edge of their cell, or wider than
// it.
void DescribeGlyphs(MakeReport& report, const FontImage& image, const std::vector<CodePoint>& converted,
                    const std::vector<GlyphOverride>& overrides) {
    std::vector<bool> fromThisRun(kCodePointCount, false);
    for (const CodePoint cp : converted) fromThisRun[cp] = true;
    for (const GlyphOverride& glyph : overrides) {
        fromThisRun[glyph.codePoint] = true;
        report.overridden.push_back(glyph.codePoint);
    }
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        if (!fromThisRun[u]) continue;
        const auto cp = static_cast<CodePoint>(u);
        const GlyphCell& cell = image.Cell(cp);
        if (cell.IsEmpty()) report.withoutInk.push_back(cp);
        if (cell.BottomInkRow() == kGlyphSize - 1) report.inkInLastRow.push_back(cp);
        if (cell.RightmostInkColumn() == kGlyphSize - 1) report.inkInLastColumn.push_back(cp);
        if (image.Width(cp) > kGlyphSize) report.widthBeyondCell.push_back(cp);
    }
}

}  // namespace

int CharacterCount(const MakeRequest& request) {
    return request.characters.empty() ? int(request.codePoints.CodePoints().size()) : int(request.characters.size());
}

Expected<std::vector<DrawnGlyph>> DrawCharacterSlice(const MakeRequest& request, int first, int count) {
    const int total = CharacterCount(request);
    if (first < 0 || count < 0 || first > total || count > total - first)
        return Failure{"characters " + std::to_string(first) + " to " + std::to_string(first + count) +
                       " are past the " + std::to_string(total) + " characters to convert"};
    std::vector<CharacterToDraw> listed;
    if (request.characters.empty()) {
        const std::vector<CodePoint> all = request.codePoints.CodePoints();
        listed = CharactersOf(std::span(all).subspan(std::size_t(first), std::size_t(count)));
    }
    const std::span<const CharacterToDraw> characters =
        request.characters.empty() ? std::span<const CharacterToDraw>(listed)
                                   : std::span(request.characters).subspan(std::size_t(first), std::size_t(count));
    std::vector<POINT> shifts;
    if (!request.rangeShifts.empty())
        for (const CharacterToDraw& character : characters)
            shifts.push_back(ShiftFor(character.codePoint, request.shift, request.rangeShifts));
    ConversionRun run;
    run.workers = 1;
    run.shifts = shifts;
    return ConvertCharacters(StyleOf(request), characters, run).glyphs;
}

Expected<MadeFont> MakeFont(const MakeRequest& request, const MakeHooks& hooks) {
    const GlyphStyle style = StyleOf(request);
    // A run of one worker, or of glyphs drawn elsewhere (by a worker of a
    // page that has no threads), starts no thread.
    const bool threads = request.workers > 1 && hooks.drawn.empty();
    std::vector<CodePoint> converted;
    std::future<std::vector<CharacterToDraw>> listing;
    if (request.characters.empty()) {
        converted = request.codePoints.CodePoints();
        // Their code-page strings are looked up beside the face's matching.
        listing = RunAside([&converted] { return CharactersOf(converted); }, threads);
    } else {
        for (const CharacterToDraw& character : request.characters) converted.push_back(character.codePoint);
        std::sort(converted.begin(), converted.end());
    }

    MadeFont made;
    MakeReport& report = made.report;
    report = ReportOf(request, int(converted.size()));
    const OwnedFont font = StyleFont(style);
    report.resolution = platform::ResolutionOf(font.get());
    // The face as it was given: the logical font keeps only 31 bytes of it.
    report.resolution.requestedFamily = request.face;
    if (request.checkFace)
        if (auto why = RefusedFace(request, report.resolution, font.get(), converted)) return Failure{*why};

    // Which characters the face lacks is worked out beside the drawing.
    std::future<std::map<std::string, std::vector<CodePoint>>> lacking;
    if (request.findLacking)
        lacking = RunAside([&style, &family = report.resolution.family,
                            &converted] { return LackingCharacters(style, family, converted); },
                           threads);
    LegibilityCounting legibility;
    legibility.Start(request, style, converted, threads);

    const std::vector<CharacterToDraw> listed = listing.valid() ? listing.get() : std::vector<CharacterToDraw>{};
    const std::span<const CharacterToDraw> characters = request.characters.empty() ? listed : request.characters;
    const int total = int(characters.size());
    ConversionRun run;
    run.workers = threads ? request.workers : 1;
    run.startWorker = request.startWorker;
    run.cancelled = hooks.cancelled;
    run.window = hooks.window;
    // Only per-range shifts give each character a shift of its own.
    std::vector<POINT> shifts;
    if (!request.rangeShifts.empty())
        for (const CharacterToDraw& character : characters)
            shifts.push_back(ShiftFor(character.codePoint, request.shift, request.rangeShifts));
    run.shifts = shifts;
    if (hooks.progress) run.progress = [&hooks, total](int done) { hooks.progress(done, total); };
    DrawnCharacters drawn;
    if (hooks.drawn.empty()) {
        drawn = ConvertCharacters(style, characters, run);
    } else {
        if (hooks.drawn.size() != characters.size())
            return Failure{"the glyphs drawn are " + std::to_string(hooks.drawn.size()) + ", not the " +
                           std::to_string(characters.size()) + " characters to convert"};
        drawn.glyphs.assign(hooks.drawn.begin(), hooks.drawn.end());
    }
    if (lacking.valid()) report.lacking = lacking.get();
    if (drawn.cancelled) return Failure{"the conversion was stopped before it was done"};
    made.workers = drawn.workers;
    made.workersAsked = hooks.window != nullptr ? 1 : WorkersFor(run.workers, total);

    const FontImage& start = StartOf(request);
    made.image = std::make_unique<FontImage>(start);
    PlaceGlyphs(request, style, font.get(), characters, drawn.glyphs, run, start, report, *made.image);
    ApplyWidthRules(request, converted, report, *made.image);
    ApplyOverrides(*made.image, request.overrides);
    DescribeGlyphs(report, *made.image, converted, request.overrides);
    legibility.Count(*made.image, converted, report);
    return made;
}

}  // namespace typoran
