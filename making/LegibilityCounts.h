#pragma once
// How many converted glyphs lost their outline's structure, matched piece
// by piece (glyphs/StructureMatch.h) on a fixed sample, so that a
// default make stays quick: every 11th Hangul syllable (from U+AC00), all
// the letters and digits, and every 11th of the other converted characters.
// The outlines of the sample are measured once, beside the drawing, and
// every image made in the same face, size and weight is then counted
// against them at the cost of its own cells only.

#include <cstdint>
#include <span>
#include <vector>

#include "fontimage/FontImage.h"
#include "generation/GlyphStyle.h"
#include "glyphs/StructureMatch.h"

namespace typoran {

// One syllable and one other character in this many is measured. A syllable
// is (initial x 21 + medial) x 28 + final from U+AC00: a step that shares no
// factor with 19, 21 and 28 meets every initial, medial and final alike,
// where every 7th syllable has only 4 of the 28 finals (one of them none)
// and found a quarter fewer merged strokes than there are. Every 11th comes
// within 5 % of the whole count on the faces measured, at half the cost of
// every 5th.
inline constexpr int kLegibilitySampleStep = 11;

// At least this share of the judged glyphs whose structure was not kept
// (split, merged or lost) makes the report suggest --legible: the plain
// rendering loses it in about 60 % of the syllables of NanumGothic and
// NanumMyeongjo at 24, where --legible keeps all but 2 % of NanumGothic's.
inline constexpr double kSuggestLegibleShare = 0.05;

// The groups a converted code point is counted in.
enum class LegibilityGroup { Syllables, LettersAndDigits, Others };
inline constexpr int kLegibilityGroupCount = 3;

// The group of `cp`.
LegibilityGroup LegibilityGroupOf(CodePoint cp);

// Of `converted` (in code-point order), the code points the sample
// measures, in code-point order.
std::vector<CodePoint> LegibilitySample(std::span<const CodePoint> converted);

// The outline's parts of one sampled character.
struct SampledOutline {
    CodePoint codePoint = 0;
    // Whether the face has an outline with ink for it, so that it is judged.
    bool judged = false;
    OutlineParts parts;  // the whole outline's, nothing cut to the cell
};

// The outlines of `sample` (LegibilitySample) in the face, size, weight and
// em of `style`, each placed as the character's cell is shifted
// (`shifts[i]`, pixels right and down, for `sample[i]`; empty: none).
// Works on `workers` threads (at least 1), fewer when the system gives
// none. Gives one entry per code point of `sample`, in its order.
std::vector<SampledOutline> MeasureSampleOutlines(const GlyphStyle& style, std::span<const CodePoint> sample,
                                                  std::span<const POINT> shifts, int workers);

// What the sample found in one group.
struct SampledGroup {
    int converted = 0;  // converted code points of the group
    int sampled = 0;    // of those, the ones in the sample
    int judged = 0;     // of those, the ones judged (drawn here, from a face with an outline)
    // Judged glyphs whose structure was kept, and those split, merged and
    // lost (StructureMatch; a glyph can be more than one), and those with
    // specks.
    int kept = 0;
    int split = 0;
    int merged = 0;
    int lost = 0;
    int specks = 0;

    // `count` of the sample scaled to the whole group, rounded.
    int Estimated(int count) const;
};

struct LegibilityCounts {
    bool counted = false;  // false: not asked for; the groups are empty
    SampledGroup groups[kLegibilityGroupCount];

    const SampledGroup& Group(LegibilityGroup group) const { return groups[int(group)]; }
    // `count` (&SampledGroup::merged, ...) estimated over every group.
    int Estimated(int SampledGroup::*count) const;
    // Whether the judged glyphs whose structure was not kept reach
    // kSuggestLegibleShare, estimated over every group.
    bool Many() const;
};

// Counts the cells of `image` for the sampled characters of `outlines`
// (MeasureSampleOutlines) against them, each outline laid near the shift
// most of the judged cells fit at; a code point that `notDrawnHere`
// holds (kCodePointCount flags, or empty: none), such as one kept from the
// starting file or overridden, is not judged. `converted` (in code-point
// order) gives each group's size.
LegibilityCounts CountLegibility(const FontImage& image, std::span<const SampledOutline> outlines,
                                 std::span<const CodePoint> converted, const std::vector<bool>& notDrawnHere);

}  // namespace typoran
