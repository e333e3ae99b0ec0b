// kvfont check: whether a file is a font file, how it differs from the
// base image, and, given a face, how legible its glyphs are against it.

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "faces/FontFileFace.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "generation/ConversionRepertoire.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/GdiHandles.h"
#include "generation/GlyphStyle.h"
#include "io/OutputFile.h"
#include "making/LegibilityCheck.h"
#include "platform/gdi/FontResolution.h"
#include "platform/kernel/CodePage.h"
#include "sheets/LegibilitySheet.h"

namespace typoran::cli {

namespace {

// Compares a font file's cells and widths with the built-in base image and, given a reference
// face, judges the structure and ink of its Hangul syllables, letters and digits. RunCheck and
// CheckValue both go through CheckFontFile, which fixes the order of steps and the exit status,
// and differ in the callbacks that turn the results into text or JSON. The verdict travels as one
// LegibilityVerdict, which also keeps an --against font file added, so it must outlive the drawing
// of the picture. Requests with --text-from branch off before any of this.
constexpr std::array kOptions{OptionId::Help,   OptionId::Against,      OptionId::Face,   OptionId::Size,
                              OptionId::Weight, OptionId::Jobs,         OptionId::Output, OptionId::TextFrom,
                              OptionId::Report, OptionId::AllCharacters};

// How many of the worst glyphs are named and drawn.
constexpr std::size_t kWorstGlyphs = 16;

// The description below names it.
static_assert(kFontImageBytes == 4'784'128);

// How many code points of "everything else" are named one by one.
constexpr std::size_t kListedCodePoints = 8;

// The ranges a new font replaces, and the rest: what differs in the first
// two is what a conversion is expected to change.
enum RangeKind { kHangul, kLettersAndDigits, kElsewhere, kRangeKindCount };

// The result is used directly as an index into Differences::ranges, so it must stay below
// kRangeKindCount. Only the ASCII letters and digits count as such: 'Z' gives kLettersAndDigits,
// while '[' right after it gives kElsewhere.
RangeKind KindOf(CodePoint cp) {
    if (IsHangulSyllable(cp)) return kHangul;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) return kLettersAndDigits;
    return kElsewhere;
}

// The counts overlap: a code point whose cell and width both differ is in cells and in widths, but
// once in differing. With 3 cells and 2 widths that share one code point, differing is 4, not 5.
struct RangeDifferences {
    int codePoints = 0;  // in the range
    int cells = 0;       // whose cells differ
    int widths = 0;      // whose widths differ
    int differing = 0;   // whose cell or width differs
};

// ranges is indexed by RangeKind. The list elsewhere is only a sample; the full number is
// ranges[kElsewhere].differing, and DifferencesText relies on the two agreeing.
struct Differences {
    std::array<RangeDifferences, kRangeKindCount> ranges{};
    std::vector<CodePoint> elsewhere;  // the first kListedCodePoints that differ outside the two ranges
};

// Visits every code point once and books it in exactly one range, so the codePoints of the three
// ranges add up to kCodePointCount. The ascending walk also leaves the sample in elsewhere in
// code-point order.
Differences Compare(const FontImage& image, const FontImage& base) {
    Differences differences;
    for (std::size_t i = 0; i < kCodePointCount; ++i) {
        const auto cp = static_cast<CodePoint>(i);
        RangeDifferences& range = differences.ranges[KindOf(cp)];
        ++range.codePoints;
        const bool cell = image.Cell(cp) != base.Cell(cp);
        const bool width = image.Width(cp) != base.Width(cp);
        // Each bool adds 0 or 1. The third sum uses || rather than adding the two flags, which
        // keeps a code point with both differences from counting twice.
        range.cells += cell;
        range.widths += width;
        range.differing += cell || width;
        if ((cell || width) && KindOf(cp) == kElsewhere && differences.elsewhere.size() < kListedCodePoints)
            differences.elsewhere.push_back(cp);
    }
    return differences;
}

// The widths in the format match the heading that DifferencesText prints, so the two have to
// change together. The name column holds 34 characters, and the longest name passed, "Hangul
// syllables (U+AC00-U+D7A3)", takes 32. Both totals are the range's codePoints, since each code
// point has one cell and one width.
std::string Line(const char* name, const RangeDifferences& range) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-34s %5d of %5d   %5d of %5d\n", name, range.cells, range.codePoints,
                  range.widths, range.codePoints);
    return line;
}

// The face, size and weight that the glyphs are judged against, from
// --against or --face, --size and --weight. The --against file is added
// for as long as `added` (or a copy) lives, so that a run leaves no font of
// its own behind in a process that goes on (the web page's core).
Expected<GlyphStyle> ReadReference(const ParsedArguments& arguments, std::shared_ptr<const void>& added) {
    // Needs at least one of the two options to be given, which CheckFontFile tests before judging:
    // without --against, the code below dereferences face with no null test of its own.
    const std::string* against = arguments.Value(OptionId::Against);
    const std::string* face = arguments.Value(OptionId::Face);
    if (against != nullptr && face != nullptr)
        return Failure{"check takes --against FONT_FILE or --face NAME, not both"};
    std::string family;
    if (against != nullptr) {
        if (against->empty()) return Failure{"--against needs a file name"};
        auto addedFamily = AddFontFileFace(*against, 0);
        if (!addedFamily) return addedFamily.failure();
        // A shared_ptr runs its deleter even when the pointer it holds is null, so this one serves
        // purely as a removal at the end of the last owner's life. It is set right after the font
        // is added, so that each later failure return, such as one for a bad --size, removes the
        // font again. The path is captured by value because the deleter can run after the
        // arguments are gone.
        added = std::shared_ptr<const void>(nullptr, [path = *against](const void*) { RemoveFontFileFace(path); });
        family = *addedFamily;
    } else {
        if (face->empty()) return Failure{"--face needs a name; 'kvfont faces' lists the faces"};
        family = *face;
    }
    GlyphStyle reference;
    // The style carries the face name in code page 949, not UTF-8, so a family with characters
    // outside that page is refused here instead of being looked up under a damaged name.
    const auto faceName = platform::Utf8ToCp949(family);
    if (!faceName) return Failure{"the face name '" + family + "' cannot be written in code page 949"};
    reference.faceName = *faceName;
    const auto size =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::Size), kMinCellHeight, kMaxCellHeight, "--size");
    if (!size) return size.failure();
    reference.cellHeight = *size;
    const std::string weight = arguments.ValueOrDefault(OptionId::Weight);
    // Only these two exact words pass, so the choice below can treat whatever is not "bold" as
    // normal.
    if (weight != "normal" && weight != "bold") return Failure{"--weight takes normal or bold, not '" + weight + "'"};
    reference.weight = weight == "bold" ? kBoldWeight : kNormalWeight;
    return reference;
}

// What a range's judged glyphs came to.
struct RangeLegibility {
    // The counts below are not exclusive: one glyph can be both split and merged, and a glyph that
    // kept its structure can still be in belowHalf. They therefore need not add up to judged.
    int judged = 0;
    int kept = 0;  // every part met one of the outline's and one only
    int split = 0;
    int merged = 0;
    int lost = 0;
    int specks = 0;
    int belowHalf = 0;  // ink below half the reference's
    // One ratio for each judged glyph, kept for the median and the minimum, which running counts
    // could not give.
    std::vector<double> inks;
};

// Takes its values as a copy, because nth_element reorders them and the callers still need theirs.
// For an even number it gives the upper of the two middle values: 0.6, 0.8, 0.9 and 1.1 have size
// 4, index 2, and so give 0.9, not 0.85. An empty list gives 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    // Puts only the middle element where a full sort would, which is enough here and cheaper than
    // sorting over eleven thousand syllables.
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The 100.0 makes the division one of doubles: 3 of 8 gives "37.5 %", where integers would lose
// the fraction. A range with nothing judged gives "0.0 %" instead of dividing by zero.
std::string Percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", whole == 0 ? 0.0 : 100.0 * part / whole);
    return text;
}

std::string LegibilityLine(const char* name, const RangeLegibility& range) {
    char line[192];
    // min_element of an empty range gives its end, which may not be dereferenced, hence the test.
    // A range with nothing judged prints 0.00 for both the median and the lowest.
    const double lowest = range.inks.empty() ? 0 : *std::min_element(range.inks.begin(), range.inks.end());
    std::snprintf(line, sizeof line, "  %-20s %6d  %6d %8s  %6d %6d %6d %6d   %5.2f  %5.2f  %5d\n", name, range.judged,
                  range.kept, Percent(range.kept, range.judged).c_str(), range.split, range.merged, range.lost,
                  range.specks, Median(range.inks), lowest, range.belowHalf);
    return line;
}

// What went wrong with a glyph's parts, as words: "split, merged", or "".
std::string Faults(const StructureMatch& s) {
    std::string words;
    const auto add = [&](bool fault, const char* word) {
        // The word is made a std::string because the separator is a plain character pointer, and
        // two such pointers cannot be added. The separator goes in only once a word is there, so
        // the text neither starts nor ends with a comma.
        if (fault) words += (words.empty() ? "" : ", ") + std::string(word);
    };
    add(s.Split(), "split");
    add(s.Merged(), "merged");
    add(s.Lost(), "lost");
    add(s.HasSpecks(), "specks");
    return words;
}

// The cell's number comes first and the reference's second, so "pieces  3 of  2" means the cell
// has three pieces where the reference has two. It is not a share of matched pieces.
std::string GlyphLine(const CheckedGlyph& glyph) {
    const StructureMatch& s = glyph.structure;
    char line[192];
    std::snprintf(line, sizeof line, "  %-7s %s  pieces %2d of %2d  holes %2d of %2d  ink %.2f  %s\n",
                  CodePointName(glyph.codePoint).c_str(), EncodeUtf8(glyph.codePoint).c_str(), s.cellPieces,
                  s.outlinePieces, s.cellHoles, s.outlineHoles, glyph.legibility.inkRatio, Faults(s).c_str());
    return line;
}

// check's verdict on the glyphs of a font file against a face.
struct LegibilityVerdict {
    GlyphStyle reference;                 // the face, size and weight judged against
    std::shared_ptr<const void> against;  // keeps the --against file added
    platform::FontResolution resolution;
    bool againstBitmaps = false;
    std::array<RangeLegibility, 2> ranges;  // the Hangul syllables, the letters and digits
    BitmapAgreement agreement;              // against bitmaps only
    std::vector<CheckedGlyph> furthest;     // the glyphs furthest from their reference, the worst first

    // Looks at structure alone, not at ink, and decides between the two exit statuses of a
    // completed judgement. A range with nothing judged counts as kept, since 0 equals 0.
    bool AllKept() const { return ranges[0].kept == ranges[0].judged && ranges[1].kept == ranges[1].judged; }
};

// Judges `image` against the reference the options name.
Expected<LegibilityVerdict> JudgeLegibility(const FontImage& image, const ParsedArguments& arguments) {
    // Filled by ReadReference when --against is given. Until it is moved into the verdict, a
    // failure return destroys it here and so removes the added font.
    std::shared_ptr<const void> added;
    auto reference = ReadReference(arguments, added);
    if (!reference) return reference.failure();
    // hardware_concurrency may return 0 when the number is unknown, and the max turns that into
    // one worker.
    int workers = int(std::max(1u, std::thread::hardware_concurrency()));
    if (const std::string* jobs = arguments.Value(OptionId::Jobs)) {
        const auto value = ParseWholeNumber(*jobs, 1, 256, "--jobs");
        if (!value) return value.failure();
        workers = *value;
    }
    // The output is checked before the judging, so that an unusable file name fails at once and
    // not after all the glyphs have been compared. The picture itself is written later, by
    // DrawFurthest.
    if (const std::string* output = arguments.Value(OptionId::Output)) {
        if (output->empty()) return Failure{"-o needs a file name"};
        TYPORAN_TRY(OutputFile::Check(*output));
        // The font file judged and the one judged against are inputs the
        // picture may not replace.
        std::vector<std::filesystem::path> inputs{arguments.operands.front()};
        if (const std::string* against = arguments.Value(OptionId::Against)) inputs.emplace_back(*against);
        TYPORAN_TRY(CheckDistinctFiles(inputs, std::vector<std::filesystem::path>{*output}));
    }
    LegibilityVerdict verdict;
    verdict.reference = *reference;
    // From here the verdict owns the added font file. This has to come before the font is created
    // and measured by family name, and it carries the font on to DrawFurthest, which asks for
    // outlines by the same style.
    verdict.against = std::move(added);
    // Declared after the verdict, so on the failure return below it is destroyed first, while the
    // font file it may come from is still added.
    const OwnedFont font = StyleFont(*reference);
    verdict.resolution = platform::ResolutionOf(font.get());
    // Judged against another family's outlines, every verdict would mislead.
    if (verdict.resolution.substitute)
        return Failure{"no installed family is named \"" + verdict.resolution.requestedFamily +
                       "\"; 'kvfont faces' lists the faces"};

    const LegibilityCheck check = CheckLegibility(image, *reference, workers);
    verdict.againstBitmaps = check.againstBitmaps;
    verdict.agreement = check.agreement;
    // Holds pointers into check.glyphs, which spares copying glyphs that the cut to kWorstGlyphs
    // drops. They are valid only while check lives, so the chosen ones are copied into the verdict
    // before returning.
    std::vector<const CheckedGlyph*> lost;
    // The same k indexes the judged glyphs and ConversionRepertoire, so both must keep the same
    // order; otherwise glyphs would be counted in the wrong range.
    for (int k = 0; k < kConvertedEntryCount; ++k) {
        const CheckedGlyph& glyph = check.glyphs[std::size_t(k)];
        // A glyph that was not judged enters no count at all, so the judged total of a range can
        // be smaller than the range.
        if (!glyph.judged) continue;
        RangeLegibility& range = verdict.ranges[ConversionRepertoire(k).range == ConvertedRange::Hangul ? 0 : 1];
        const GlyphLegibility& l = glyph.legibility;
        const StructureMatch& s = glyph.structure;
        ++range.judged;
        range.kept += s.Kept();
        range.split += s.Split();
        range.merged += s.Merged();
        range.lost += s.Lost();
        range.specks += s.HasSpecks();
        // The limit is strict: a ratio of exactly 0.5 is not below half. The test that picks
        // glyphs for the list uses the same limit.
        range.belowHalf += l.inkRatio < 0.5;
        range.inks.push_back(l.inkRatio);
        // Thin glyphs are listed even when their structure was kept. The list can thus be filled
        // while AllKept() is true and the exit status is that of success.
        if (!s.Kept() || l.inkRatio < 0.5) lost.push_back(&glyph);
    }
    // The stable sort leaves equally bad glyphs in the order of the repertoire, so the same input
    // names the same glyphs each time, also where the cut below falls among equals.
    std::stable_sort(lost.begin(), lost.end(),
                     [](const CheckedGlyph* a, const CheckedGlyph* b) { return Badness(*a) > Badness(*b); });
    // The test matters because resize also grows: with 5 glyphs it would append 11 null pointers,
    // which the next loop would dereference. With 20 it drops the last 4, the least bad.
    if (lost.size() > kWorstGlyphs) lost.resize(kWorstGlyphs);
    for (const CheckedGlyph* glyph : lost) verdict.furthest.push_back(*glyph);
    return verdict;
}

std::string VerdictText(const LegibilityVerdict& verdict) {
    const std::string weight = verdict.reference.weight >= kBoldWeight ? "bold" : "normal";
    std::string text = "Judged against " + std::string(verdict.againstBitmaps ? "the bitmaps" : "the outlines") +
                       " of " + verdict.resolution.family + " (" + verdict.resolution.file + ") at --size " +
                       std::to_string(verdict.reference.cellHeight) + " --weight " + weight + ":\n";
    // These two heading lines are aligned by hand with the field widths in LegibilityLine, so a
    // change to either needs the other.
    text += "  range                judged   structure kept   split merged   lost specks  ink ratio      ink\n";
    text += "                                                                          median lowest  < 0.5\n";
    text += LegibilityLine("Hangul syllables", verdict.ranges[0]);
    text += LegibilityLine("letters and digits", verdict.ranges[1]);
    // The agreement is meant only for a face judged by its bitmaps, so for outlines the line is
    // left out, just as VerdictJson gives null.
    if (verdict.againstBitmaps) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "  wrong pixels: %.1f %% of the bitmaps' ink (%lld of %lld), cells moved %d, %d\n",
                      100 * verdict.agreement.WrongShare(), static_cast<long long>(verdict.agreement.wrongPixels),
                      static_cast<long long>(verdict.agreement.referenceInk), verdict.agreement.shiftX,
                      verdict.agreement.shiftY);
        text += line;
    }
    if (!verdict.furthest.empty()) {
        text += "The glyphs furthest from " + std::string(verdict.againstBitmaps ? "the bitmaps" : "their outlines") +
                " (the cell's pieces and holes, then the reference's, and what went wrong):\n";
        for (const CheckedGlyph& glyph : verdict.furthest) text += GlyphLine(glyph);
    }
    return text;
}

// The ratios go out unrounded, unlike the two decimals of the text. An empty range gives 0 for
// both, not null, so a reader has to look at judged to tell that case from glyphs without ink.
nlohmann::ordered_json RangeJson(const RangeLegibility& range) {
    return {{"judged", range.judged},
            {"structureKept", range.kept},
            {"split", range.split},
            {"merged", range.merged},
            {"lost", range.lost},
            {"specks", range.specks},
            {"inkRatioMedian", Median(range.inks)},
            {"inkRatioLowest", range.inks.empty() ? 0 : *std::min_element(range.inks.begin(), range.inks.end())},
            {"inkBelowHalf", range.belowHalf}};
}

nlohmann::ordered_json VerdictJson(const LegibilityVerdict& verdict) {
    // Made an array explicitly because a default-constructed value is null: with no glyph to list,
    // the output is then [] and not null.
    nlohmann::ordered_json furthest = nlohmann::ordered_json::array();
    for (const CheckedGlyph& glyph : verdict.furthest) {
        const StructureMatch& s = glyph.structure;
        furthest.push_back({{"codePoint", CodePointName(glyph.codePoint)},
                            {"pieces", s.cellPieces},
                            {"referencePieces", s.outlinePieces},
                            {"holes", s.cellHoles},
                            {"referenceHoles", s.outlineHoles},
                            {"inkRatio", glyph.legibility.inkRatio},
                            {"shiftX", s.shift.x},
                            {"shiftY", s.shift.y},
                            {"split", s.Split()},
                            {"merged", s.Merged()},
                            {"lost", s.Lost()},
                            {"specks", s.HasSpecks()}});
    }
    const BitmapAgreement& agreement = verdict.agreement;
    // nlohmann turns a braced list of pairs that each start with a string into an object, and
    // ordered_json keeps the keys as written here. The bitmap branch below names its type on both
    // sides because the two arms of ?: need a common one.
    return {{"against",
             {{"family", ValidUtf8(verdict.resolution.family)},
              {"fontFile", ValidUtf8(verdict.resolution.file)},
              {"size", verdict.reference.cellHeight},
              {"weight", verdict.reference.weight >= kBoldWeight ? "bold" : "normal"},
              {"bitmaps", verdict.againstBitmaps}}},
            {"hangul", RangeJson(verdict.ranges[0])},
            {"lettersAndDigits", RangeJson(verdict.ranges[1])},
            {"bitmapAgreement", verdict.againstBitmaps
                                    ? nlohmann::ordered_json{{"wrongShare", agreement.WrongShare()},
                                                             {"wrongPixels", agreement.wrongPixels},
                                                             {"referenceInk", agreement.referenceInk},
                                                             {"shiftX", agreement.shiftX},
                                                             {"shiftY", agreement.shiftY}}
                                    : nlohmann::ordered_json(nullptr)},
            {"furthest", furthest}};
}

// Draws the glyphs furthest from their reference into `output`, each cell
// enlarged beside its outline.
Expected<> DrawFurthest(const FontImage& image, const LegibilityVerdict& verdict, const std::string& output) {
    // Uses the verdict's glyphs in their order, worst first, so the picture and the printed list
    // agree. With none to show, the sheet is still requested with an empty list.
    std::vector<LegibilityExhibit> exhibits;
    for (const CheckedGlyph& glyph : verdict.furthest) {
        LegibilityExhibit exhibit;
        const StructureMatch& s = glyph.structure;
        // The faults' initials: Split, Merged, Lost, specKs.
        const std::string faults = std::string(s.Split() ? "S" : "") + (s.Merged() ? "M" : "") + (s.Lost() ? "L" : "") +
                                   (s.HasSpecks() ? "K" : "");
        // After the code point come pieces, holes, ink ratio and faults, the cell's number before
        // the reference's: a cell with 3 pieces for 2, one hole for one, ratio 0.84 and a speck
        // reads "3/2 1/1 0.84 SK". A longer label would be cut at 63 characters.
        char label[64];
        std::snprintf(label, sizeof label, "%s %d/%d %d/%d %.2f %s", CodePointName(glyph.codePoint).c_str(),
                      s.cellPieces, s.outlinePieces, s.cellHoles, s.outlineHoles, glyph.legibility.inkRatio,
                      faults.c_str());
        exhibit.label = label;
        exhibit.cell = image.Cell(glyph.codePoint);
        exhibit.shiftX = s.shift.x;
        exhibit.shiftY = s.shift.y;
        // The outline is fetched again by the style's face name, which for --against works only
        // while verdict.against keeps the file added. If there is none, the exhibit keeps its
        // default reference and still takes its place on the sheet.
        if (auto outline = OutlineReferenceOf(verdict.reference, glyph.codePoint))
            exhibit.reference = std::move(*outline);
        exhibits.push_back(std::move(exhibit));
    }
    auto canvas = DrawLegibilitySheet(BaseFontImage(), exhibits);
    if (!canvas) return canvas.failure();
    return WritePng(*canvas, output);
}

std::string DifferencesText(const std::string& path, const Differences& differences) {
    const auto& ranges = differences.ranges;
    std::string text = "\"" + path + "\" is a font file (" + std::to_string(kFontImageBytes) + " bytes).\n";
    text += "Compared with the base image:\n";
    text += "  range                              cells differing  widths differing\n";
    text += Line("Hangul syllables (U+AC00-U+D7A3)", ranges[kHangul]);
    text += Line("letters and digits (A-Z a-z 0-9)", ranges[kLettersAndDigits]);
    text += Line("everything else", ranges[kElsewhere]);
    if (!differences.elsewhere.empty()) {
        text += "  everything else differs at";
        for (CodePoint cp : differences.elsewhere) text += " " + CodePointName(cp);
        // The subtraction is unsigned and cannot go below zero, because Compare counts each code
        // point it lists. With 11 differing and 8 listed, the text ends in "and 3 more".
        const std::size_t unlisted = std::size_t(ranges[kElsewhere].differing) - differences.elsewhere.size();
        if (unlisted > 0) text += " and " + std::to_string(unlisted) + " more";
        text += "\n";
    }
    return text;
}

nlohmann::ordered_json DifferencesJson(const Differences& differences) {
    const auto range = [](const RangeDifferences& r) {
        return nlohmann::ordered_json{{"codePoints", r.codePoints},
                                      {"cells", r.cells},
                                      {"widths", r.widths},
                                      {"differing", r.differing}};
    };
    // An explicit array, so that a file without differences there gives [] and not null. It holds
    // at most kListedCodePoints names; the full number is in "elsewhere" under "differing".
    nlohmann::ordered_json elsewhereAt = nlohmann::ordered_json::array();
    for (CodePoint cp : differences.elsewhere) elsewhereAt.push_back(CodePointName(cp));
    return {{"hangul", range(differences.ranges[kHangul])},
            {"lettersAndDigits", range(differences.ranges[kLettersAndDigits])},
            {"elsewhere", range(differences.ranges[kElsewhere])},
            {"elsewhereFirst", elsewhereAt}};
}

// check FILE without --text-from: tells its differences from the base
// image to `tellDifferences(path, differences)` and, given a face, its
// verdict to `tellVerdict(verdict)`, then draws -o; gives the exit status.
template <typename TellDifferences, typename TellVerdict>
int CheckFontFile(const ParsedArguments& arguments, std::ostream& err, TellDifferences tellDifferences,
                  TellVerdict tellVerdict) {
    if (arguments.Has(OptionId::Report)) return Report(err, "check writes a --report only with --text-from");
    if (arguments.Has(OptionId::AllCharacters))
        return Report(err, "check lists --all characters only with --text-from");
    // Exactly one operand is required here, which is what makes operands.front() valid below and
    // again in JudgeLegibility.
    if (arguments.operands.size() != 1)
        return Report(err, arguments.operands.empty() ? "check needs a FILE" : "check takes one FILE");
    const std::string& path = arguments.operands.front();
    auto image = ReadFontImageFile(path);
    // The file is not a font file: that is check's answer, not a misuse.
    if (!image) return Report(err, image.failure(), kExitNotAFontFile);

    // The differences are told before the reference is even read, so the text form still shows
    // them when the face or one of the judging options is then refused.
    tellDifferences(path, Compare(**image, BaseFontImage()));
    if (arguments.Has(OptionId::Against) || arguments.Has(OptionId::Face)) {
        // The verdict lives to the end of this block, and with it the added font file, which the
        // drawing below still needs.
        const auto verdict = JudgeLegibility(**image, arguments);
        if (!verdict) return Report(err, verdict.failure());
        tellVerdict(*verdict);
        // Comes after tellVerdict, so a picture that cannot be drawn or written costs the exit
        // status but not the text already printed.
        if (const std::string* output = arguments.Value(OptionId::Output))
            if (auto drawn = DrawFurthest(**image, *verdict, *output); !drawn) return Report(err, drawn.failure());
        return verdict->AllKept() ? kExitSuccess : kExitTopologyLost;
    }
    // Reached only without a reference. Options that affect nothing but the judging are refused
    // here instead of being silently ignored, since the user most likely forgot to name a face.
    for (OptionId judging : {OptionId::Size, OptionId::Weight, OptionId::Jobs, OptionId::Output})
        if (arguments.Has(judging)) return Report(err, "check judges legibility only with --against or --face");
    return kExitSuccess;
}

int RunCheck(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.Has(OptionId::TextFrom)) return RunCheckText(arguments, out, err);
    // Standard output that carries the picture of -o carries nothing else.
    const std::string* picture = arguments.Value(OptionId::Output);
    std::ostream& told = picture != nullptr && IsStandardOutput(*picture) ? err : out;
    // The names come from font files, shown as harmlessly as Report shows them.
    return CheckFontFile(
        arguments, err,
        [&](const std::string& path, const Differences& found) {
            told << PrintableLines(DifferencesText(path, found));
        },
        [&](const LegibilityVerdict& verdict) { told << PrintableLines(VerdictText(verdict)); });
}

// {"file", "differences": {"hangul", "lettersAndDigits", "elsewhere",
// "elsewhereFirst"}, "legibility": {...} or null}; with --text-from, the
// JSON of its --report.
int CheckValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    if (arguments.Has(OptionId::TextFrom)) return CheckTextValue(arguments, json, err);
    // Filled by the callbacks. The first sets "legibility" to null, which stands when no face is
    // given; the second replaces it, and the key keeps its place after "differences".
    nlohmann::ordered_json value;
    const int status = CheckFontFile(
        arguments, err,
        [&](const std::string& path, const Differences& found) {
            value["file"] = ValidUtf8(path);
            value["differences"] = DifferencesJson(found);
            value["legibility"] = nullptr;
        },
        [&](const LegibilityVerdict& verdict) { value["legibility"] = VerdictJson(verdict); });
    // Only the two statuses of a completed check produce JSON. On any other the caller's string is
    // left untouched, even if the differences were already gathered. The replace handler
    // substitutes invalid UTF-8, where the default one would throw.
    if (status == kExitSuccess || status == kExitTopologyLost)
        json = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    return status;
}

}  // namespace

// The options cover both forms of the command, so each form has to refuse those of the other, as
// CheckFontFile does at its start. Of the numbers written out in the description, only the file
// size is tied to its constant by a static_assert; the 16 glyphs must be changed by hand together
// with kWorstGlyphs.
const Command kCheckCommand{
    .name = "check",
    .synopsis =
        "FILE [--against FONT_FILE | --face NAME] [--size 21..27] [--weight normal|bold]\n"
        "       [--jobs N] [-o OUT.png]\n"
        "       FILE --text-from PATH ... [--all] [--report FILE.json]",
    .summary = "say whether a file is a font file, how it differs from the base image, how legible it is",
    .description =
        "Says whether FILE is a font file (one of exactly 4,784,128 bytes) and, when it\n"
        "is, how many glyph cells and widths differ from the base image built into\n"
        "kvfont: in the Hangul syllables, in the letters and digits, and everywhere\n"
        "else, naming the first code points that differ there.\n"
        "\n"
        "With --against FONT_FILE (a font file, installed or not) or --face NAME (an\n"
        "installed family), it also judges how legible the Hangul syllables and the\n"
        "letters and digits are against that face at --size and --weight: each cell\n"
        "against the same character's outline at 8 times the cell's scale, unhinted,\n"
        "anti-aliased, ink where the coverage is at least half, laid on the cell at the\n"
        "whole-pixel shift that overlaps the cell's ink best (within 2 pixels of the\n"
        "face's commonest), nothing cut off. It matches the outline's separate pieces\n"
        "of ink (joined at sides or corners) and holes (background joined at sides\n"
        "that does not reach the edge), leaving out those smaller than a cell pixel,\n"
        "with the cell's one by one: an outline piece meets a cell piece where it\n"
        "covers a quarter of one of its pixels. The structure is kept when every\n"
        "outline piece meets exactly one cell piece and every cell piece exactly one\n"
        "outline piece, and the holes likewise; split: an outline part meets two or\n"
        "more, or a cell part meets none (a speck when it has 1 or 2 pixels); merged:\n"
        "a cell part meets two or more; lost: an outline part meets none. The ink\n"
        "ratio is the cell's ink pixels over the outline's area in the cell.\n"
        "Per range it prints the glyphs judged, those whose structure was kept, those\n"
        "split, merged, lost and with specks, the median and lowest ink ratio and\n"
        "the glyphs with less than half the outline's ink; then the 16 glyphs furthest\n"
        "from their outline, which -o draws into the PNG file OUT.png, each cell\n"
        "enlarged beside its outline. A face of bitmap strikes only (a hand-drawn\n"
        "bitmap font) is judged by its own cells instead, at the one shift of every\n"
        "cell that fits best: the characters it draws, their structure against its\n"
        "cells', and the pixels that differ as a share of its ink. --jobs N judges on\n"
        "N threads (default: one per core).\n"
        "\n"
        "Exit status: 0 for a font file, whatever differs, and with a face when every\n"
        "judged glyph kept its structure; 1 when FILE is not a font file or cannot be\n"
        "read, with the reason on standard error; 3 with a face when some glyphs did\n"
        "not keep their structure; 2 for misuse or a face that cannot be read.\n"
        "\n"
        "With --text-from, checks FILE against the text the player would show from\n"
        "each PATH (a file or a folder, read recursively, symlinks followed): the\n"
        "names of folders and files, the tags of audio files (ID3v1, ID3v2, Vorbis\n"
        "comments, FLAC, MP4, WMA, APE; only the tags are read, never the audio, so a\n"
        "large file costs no more than a small one), playlists (.m3u, .m3u8, .pls),\n"
        "lyrics (.lrc) and text files (.txt). Latin-1 tag fields, file names and\n"
        "files that are really code page 949 are decoded as such, the files so\n"
        "decoded are named, and every file is named as decoded. It says first how\n"
        "many of the characters used the player cannot show: blank (an empty cell\n"
        "where the character has ink: the player shows nothing), box (a converted\n"
        "cell that 8 or more converted characters share: the face's missing-glyph\n"
        "box, drawn for what no installed face has) or beyond (above\n"
        "U+FFFF, which the player cannot hold), each with how many times it is used\n"
        "and the first files it is used in, the most used first; then how the others\n"
        "fare: converted (they differ from the base image) or base (the base image's).\n"
        "--all lists every character used after that, in code-point order. When some\n"
        "are blank, it ends with the 'kvfont make --chars-from' line that draws them\n"
        "into FILE (the face taken from a name KVFONT(NAME).FNT). --report writes\n"
        "the same, every character whole, as JSON. A file that cannot be read, a\n"
        "named pipe, device or socket (never opened), a directory loop, a bad or\n"
        "cut-short tag, a tag larger than 32 MiB or one whose compressed frames\n"
        "would inflate to more than 16 MiB, or an empty audio file is told in one\n"
        "line and skipped. It takes none of --against, --face, --size, --weight,\n"
        "--jobs and -o. Exit status: 0; 4 when a used character is blank or a box; 1 when\n"
        "FILE is not a font file or cannot be read; 2 for misuse or when none of the\n"
        "paths can be read.\n",
    .options = kOptions,
    .run = RunCheck,
    .runForValue = CheckValue,
};

}  // namespace typoran::cli
