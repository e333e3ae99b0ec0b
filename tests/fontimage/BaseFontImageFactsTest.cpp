// The facts that the base font image must satisfy, checked against the image
// linked into the program: which code points hold a glyph, the width of every
// code point, and where the Latin, Hangul and CJK glyphs sit in the square.
// The facts are tables of ranges and rules; each test walks one kind of table.

#include "fontimage/BaseFontImage.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <source_location>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

namespace typoran {
namespace {

static_assert(sizeof(FontImage) == 4'784'128, "the base image is a whole font file");

// ---------------------------------------------------------------------------
// Reporting: a rule is checked over many code points; a broken image would
// break it at thousands of them, so each rule reports its count and only the
// first few code points.

constexpr int kShownPerRule = 5;

std::string Hex(CodePoint cp) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(cp >> shift) & 0xF];
    return text;
}

std::string Span(CodePoint first, CodePoint last) { return first == last ? Hex(first) : Hex(first) + "-" + Hex(last); }

// The code points at which one rule is broken. Reports one failure, at the
// line that named the rule, when it goes out of scope.
class Violations {
public:
    explicit Violations(std::string rule, std::source_location where = std::source_location::current())
        : rule_(std::move(rule)), where_(where) {}
    Violations(const Violations&) = delete;
    Violations& operator=(const Violations&) = delete;

    ~Violations() {
        if (count_ == 0) return;
        ADD_FAILURE_AT(where_.file_name(), static_cast<int>(where_.line()))
            << rule_ << ": " << count_ << " violation(s)"
            << (count_ > kShownPerRule ? ", the first " + std::to_string(kShownPerRule) + ":" : ":") << shown_;
    }

    template <class... Parts>
    void Add(CodePoint cp, const Parts&... parts) {
        if (++count_ > kShownPerRule) return;
        std::ostringstream line;
        line << "\n  " << Hex(cp) << ": ";
        (line << ... << parts);
        shown_ += line.str();
    }

    template <class... Parts>
    void Expect(bool holds, CodePoint cp, const Parts&... parts) {
        if (!holds) Add(cp, parts...);
    }

private:
    std::string rule_;
    std::source_location where_;
    int count_ = 0;
    std::string shown_;
};

const FontImage& Image() { return BaseFontImage(); }
bool IsGlyph(CodePoint cp) { return !Image().Cell(cp).IsEmpty(); }
int WidthOf(CodePoint cp) { return Image().Width(cp); }

// Calls f(cp) for every code point first..last (last may be U+FFFF).
template <class F>
void ForEach(CodePoint first, CodePoint last, F&& f) {
    for (int cp = first; cp <= last; ++cp) f(static_cast<CodePoint>(cp));
}

// ---------------------------------------------------------------------------
// Coverage: the ranges that hold glyphs, with the number of glyphs in each.
// Every code point outside them has an empty cell.

enum class WidthRule {
    kProportional,  // each glyph its own width, within minWidth..maxWidth
    kFixed,         // every glyph has width minWidth (== maxWidth), save kGlyphWidthExceptions
    kRuns,          // the glyphs are exactly the kGlyphRuns inside the range, each run with its width
};

struct CoveredRange {
    CodePoint first, last;
    int glyphs;
    WidthRule rule;
    int minWidth, maxWidth;  // unused for kRuns
    std::string_view contents;
};

using enum WidthRule;

constexpr CoveredRange kCoverage[] = {
    {0x0021, 0x007E, 94, kProportional, 5, 20, "Basic Latin"},
    {0x00A1, 0x0233, 401, kProportional, 5, 22, "Latin-1 Supplement, Latin Extended-A and -B"},
    {0x0250, 0x0362, 239, kProportional, 5, 22, "IPA Extensions to Combining Diacritical Marks"},
    {0x0374, 0x03F3, 110, kProportional, 5, 21, "Greek and Coptic"},
    {0x0400, 0x04F9, 238, kProportional, 5, 22, "Cyrillic"},
    {0x0591, 0x05F4, 82, kProportional, 5, 17, "Hebrew"},
    {0x060C, 0x06FE, 206, kProportional, 3, 20, "Arabic"},
    {0x0901, 0x097F, 110, kProportional, 5, 21, "Devanagari"},
    {0x0E01, 0x0E5B, 87, kProportional, 3, 22, "Thai"},
    {0x1100, 0x11F9, 238, kRuns, 0, 0, "Hangul Jamo"},
    {0x1E00, 0x1FFE, 479, kProportional, 5, 22, "Latin Extended Additional, Greek Extended"},
    {0x2010, 0x20EA, 140, kProportional, 6, 24, "General Punctuation to Combining Marks for Symbols"},
    {0x2100, 0x27BE, 1'472, kFixed, 22, 22, "Letterlike Symbols to Dingbats"},
    {0x3001, 0x33FF, 939, kFixed, 22, 22, "CJK Symbols and Punctuation to CJK Compatibility"},
    {0x3400, 0x4DB5, 6'582, kRuns, 0, 0, "CJK Unified Ideographs Extension A"},
    {0x4E00, 0x9FA5, 20'902, kRuns, 0, 0, "CJK Unified Ideographs"},
    {0xAC00, 0xD7A3, 11'172, kRuns, 0, 0, "Hangul Syllables"},
    {0xE080, 0xE4FF, 391, kRuns, 0, 0, "Private Use Area"},
    {0xF900, 0xFA2D, 302, kRuns, 0, 0, "CJK Compatibility Ideographs"},
    {0xFB00, 0xFDFB, 651, kProportional, 5, 23, "Alphabetic Presentation Forms, Arabic Presentation Forms-A"},
    {0xFE20, 0xFE23, 4, kRuns, 0, 0, "Combining Half Marks"},
    {0xFE30, 0xFE4F, 28, kRuns, 0, 0, "CJK Compatibility Forms"},
    {0xFE50, 0xFE6B, 26, kProportional, 6, 18, "Small Form Variants"},
    {0xFE70, 0xFEFC, 139, kProportional, 3, 21, "Arabic Presentation Forms-B"},
    {0xFF01, 0xFF5E, 94, kRuns, 0, 0, "Fullwidth ASCII variants"},
    {0xFF61, 0xFFEE, 129, kRuns, 0, 0, "Halfwidth and fullwidth forms"},
    {0xFFFA, 0xFFFE, 5, kRuns, 0, 0, "Specials"},
};

constexpr int kGlyphCells = 45'260;
constexpr int kEmptyCells = 20'276;
static_assert(kGlyphCells + kEmptyCells == int{kCodePointCount});

// Runs of code points that all hold a glyph of one width. Inside a kRuns
// range, the code points between the runs are empty.
struct WidthRun {
    CodePoint first, last;
    int width;
};

constexpr WidthRun kGlyphRuns[] = {
    // Hangul Jamo.
    {0x1100, 0x1159, 22},
    {0x1161, 0x11A2, 22},
    {0x11A8, 0x11F9, 22},
    // The ideographs and the syllables, complete.
    {0x3400, 0x4DB5, 24},
    {0x4E00, 0x9FA5, 24},
    {0xAC00, 0xD7A3, 22},
    // Private use.
    {0xE080, 0xE095, 23},
    {0xE0C9, 0xE0CE, 22},
    {0xE0D0, 0xE0D3, 22},
    {0xE0D8, 0xE0D9, 22},
    {0xE0DC, 0xE0F0, 22},
    {0xE0F5, 0xE0FF, 22},
    {0xE180, 0xE19C, 22},
    {0xE1A7, 0xE1D7, 22},
    {0xE285, 0xE2C6, 22},
    {0xE2CA, 0xE2E2, 22},
    {0xE2E5, 0xE2F7, 22},
    {0xE2F9, 0xE2FB, 22},
    {0xE2FF, 0xE2FF, 22},
    {0xE380, 0xE3A5, 22},
    {0xE4A1, 0xE4FF, 11},
    // Compatibility ideographs, combining half marks, compatibility forms.
    {0xF900, 0xFA2D, 24},
    {0xFE20, 0xFE23, 12},
    {0xFE30, 0xFE44, 22},
    {0xFE49, 0xFE4F, 22},
    // Fullwidth ASCII variants.
    {0xFF01, 0xFF5E, 22},
    // Halfwidth forms.
    {0xFF61, 0xFF9D, 11},
    {0xFF9E, 0xFF9E, 9},
    {0xFF9F, 0xFF9F, 8},
    {0xFFA0, 0xFFA0, 22},
    {0xFFA1, 0xFFAE, 11},
    {0xFFAF, 0xFFAF, 24},
    {0xFFB0, 0xFFBA, 11},
    {0xFFBB, 0xFFBB, 24},
    {0xFFBC, 0xFFBE, 11},
    {0xFFC2, 0xFFC7, 11},
    {0xFFCA, 0xFFCF, 11},
    {0xFFD2, 0xFFD7, 11},
    {0xFFDA, 0xFFDC, 11},
    {0xFFE0, 0xFFE0, 16},
    {0xFFE1, 0xFFE1, 15},
    {0xFFE2, 0xFFE6, 22},
    {0xFFE8, 0xFFEE, 11},
    // Specials.
    {0xFFFA, 0xFFFE, 22},
};

// Glyphs whose width differs from that of their run or fixed range.
constexpr WidthRun kGlyphWidthExceptions[] = {
    {0x2218, 0x2219, 13},
    {0x302C, 0x302D, 9},
    {0xE28B, 0xE28E, 23},
    {0xE290, 0xE294, 23},
};

// Empty cells whose width is not 24. `widths` is one width for the whole
// run, or one width per code point in code-point order.
struct EmptyCellWidths {
    CodePoint first, last;
    std::initializer_list<int> widths;

    constexpr int WidthOf(CodePoint cp) const {
        return widths.size() == 1 ? *widths.begin() : widths.begin()[cp - first];
    }
};

constexpr EmptyCellWidths kEmptyCellWidths[] = {
    {0x0020, 0x0020, {8}},  // the space
    {0x02EF, 0x02FD, {8, 8, 8, 8, 9, 11, 9, 5, 8, 9, 9, 12, 8, 5, 8}},
    {0x03F5, 0x03F7, {15, 15, 16}},
    {0x03FB, 0x03FB, {15}},
    {0x03FE, 0x03FF, {18, 15}},
    {0x115A, 0x1160, {22}},  // Hangul Jamo, the fillers included
    {0x11A3, 0x11A7, {22}},
    {0x11FA, 0x11FD, {22}},
    {0x23EF, 0x23EF, {22}},
    {0x23FF, 0x23FF, {22}},
    {0x32FF, 0x32FF, {22}},
    {0x9FC6, 0x9FFF, {0}},
    {0xE0CF, 0xE0CF, {22}},
    {0xE0D4, 0xE0D7, {22}},
    {0xE0DA, 0xE0DB, {22}},
    {0xE0F1, 0xE0F4, {22}},
    {0xE400, 0xE45E, {22}},
    {0xE461, 0xE49D, {11}},
    {0xE49E, 0xE4A0, {9, 8, 22}},
    {0xFF00, 0xFF00, {22}},
    {0xFFFF, 0xFFFF, {0}},
};

constexpr int kDefaultEmptyWidth = 24;
constexpr int kEmptyCellsOfDefaultWidth = 20'005;

// Ranges whose cells are empty besides those outside every covered range.
struct EmptyRange {
    CodePoint first, last;
    std::string_view what;
};

constexpr EmptyRange kEmptyRanges[] = {
    {0x0000, 0x0020, "the controls and the space"},
    {0x007F, 0x007F, "DEL"},
    {0xD800, 0xDFFF, "the surrogates"},
};

// Widths of U+0020-U+007F; row r holds U+0020 + 16r onwards.
constexpr int kBasicLatinWidths[6][16] = {
    {8, 9, 10, 16, 13, 19, 14, 9, 8, 8, 11, 13, 8, 12, 9, 11},
    {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 10, 10, 13, 13, 13, 13},
    {19, 15, 15, 16, 16, 15, 13, 17, 15, 5, 13, 14, 13, 18, 15, 18},
    {15, 18, 15, 15, 16, 16, 15, 20, 15, 14, 14, 12, 14, 12, 13, 11},
    {10, 13, 13, 14, 13, 13, 9, 13, 13, 5, 7, 12, 5, 17, 13, 14},
    {14, 14, 8, 13, 9, 13, 13, 17, 14, 14, 13, 12, 12, 12, 18, 24},
};

// Glyphs of width 24 and of width 22 over the whole image. Besides the
// ideographs (27,786 of width 24) and the fixed-width glyphs, these totals
// count the halfwidth forms and the proportional glyphs of those widths, so
// they also pin how many of the latter there are.
constexpr int kGlyphsOfWidth24 = 27'794;
constexpr int kGlyphsOfWidth22 = 14'328;

// A proportional glyph's width is its rightmost ink column plus 1 to 6
// (the advance ends right after the ink, or leaves one to five blank
// columns); nearly all leave at most one.
constexpr int kLeastAdvanceAfterInk = 1;
constexpr int kMostAdvanceAfterInk = 6;
constexpr int kCloseFitAdvanceAfterInk = 2;
constexpr int kCloseFitPercent = 90;

// Where the Latin letters and digits sit: their top and bottom ink rows and
// their leftmost ink column. Capitals and digits stand on row 20 with their
// tops on row 3; lower case has x-height row 8.
struct LatinPlacement {
    std::string_view characters;
    int top, bottom, left;
};

constexpr LatinPlacement kLatinPlacement[] = {
    {"ABCDEFGHIJKLMNOPRSTUVWXYZ", 3, 20, 2},
    {"Q", 3, 21, 2},  // the tail reaches row 21
    {"023456789", 3, 20, 2},
    {"1", 3, 20, 5},
    {"acemnorsuvwxz", 8, 20, 2},
    {"gpqy", 8, 22, 2},    // descenders
    {"bdhikl", 3, 20, 2},  // ascenders and the dot of i
    {"f", 3, 20, 1},
    {"j", 3, 22, 1},
    {"t", 5, 20, 1},
};

// Hangul syllables: ink within rows 2-22 and columns 1-21, ending at
// column 18 to 21.
constexpr int kHangulTopRow = 2, kHangulBottomRow = 22;
constexpr int kHangulLeftColumn = 1, kHangulRightColumn = 21;
constexpr int kHangulLeastRightColumn = 18;

// Most CJK ideographs reach from column 1 to column 23 and from row 0 to
// row 22.
constexpr CodePoint kIdeographRanges[][2] = {{0x3400, 0x4DB5}, {0x4E00, 0x9FA5}, {0xF900, 0xFA2D}};
constexpr int kIdeographLeftColumn = 1, kIdeographRightColumn = 23;
constexpr int kIdeographTopRow = 0, kIdeographBottomRow = 22;

// ---------------------------------------------------------------------------
// The tables agree with each other and with the totals.

constexpr int Length(CodePoint first, CodePoint last) { return last - first + 1; }

constexpr int CoveredGlyphSum() {
    int sum = 0;
    for (const auto& range : kCoverage) sum += range.glyphs;
    return sum;
}
static_assert(CoveredGlyphSum() == kGlyphCells);

constexpr bool CoverageIsOrderedAndDisjoint() {
    for (std::size_t i = 0; i < std::size(kCoverage); ++i) {
        if (kCoverage[i].first > kCoverage[i].last) return false;
        if (kCoverage[i].glyphs > Length(kCoverage[i].first, kCoverage[i].last)) return false;
        if (i > 0 && kCoverage[i].first <= kCoverage[i - 1].last) return false;
    }
    return true;
}
static_assert(CoverageIsOrderedAndDisjoint());

constexpr const CoveredRange* RangeOf(CodePoint cp) {
    for (const auto& range : kCoverage)
        if (cp >= range.first && cp <= range.last) return &range;
    return nullptr;
}

// Each kRuns range holds as many run code points as it has glyphs, and every
// run lies in a kRuns range.
constexpr bool RunsMakeUpTheirRanges() {
    for (const auto& run : kGlyphRuns) {
        const CoveredRange* range = RangeOf(run.first);
        if (range == nullptr || range->rule != kRuns || run.last > range->last || run.first > run.last) return false;
    }
    for (const auto& range : kCoverage) {
        if (range.rule != kRuns) continue;
        int inRuns = 0;
        for (const auto& run : kGlyphRuns)
            if (run.first >= range.first && run.last <= range.last) inRuns += Length(run.first, run.last);
        if (inRuns != range.glyphs) return false;
    }
    return true;
}
static_assert(RunsMakeUpTheirRanges());

constexpr int EmptyWidthExceptionCount() {
    int count = 0;
    for (const auto& entry : kEmptyCellWidths) {
        const auto n = static_cast<std::size_t>(Length(entry.first, entry.last));
        if (entry.widths.size() != 1 && entry.widths.size() != n) return -1;
        count += Length(entry.first, entry.last);
    }
    return count;
}
static_assert(EmptyWidthExceptionCount() == kEmptyCells - kEmptyCellsOfDefaultWidth);

constexpr bool LatinPlacementNamesEachLetterAndDigitOnce() {
    int seen[128] = {};
    for (const auto& entry : kLatinPlacement)
        for (char c : entry.characters) ++seen[static_cast<unsigned char>(c)];
    for (int c = 0; c < 128; ++c) {
        const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (seen[c] != (letterOrDigit ? 1 : 0)) return false;
    }
    return true;
}
static_assert(LatinPlacementNamesEachLetterAndDigitOnce());

// ---------------------------------------------------------------------------
// Look-ups.

const WidthRun* RunOf(CodePoint cp, std::span<const WidthRun> runs) {
    for (const auto& run : runs)
        if (cp >= run.first && cp <= run.last) return &run;
    return nullptr;
}

const EmptyCellWidths* EmptyWidthExceptionOf(CodePoint cp) {
    for (const auto& entry : kEmptyCellWidths)
        if (cp >= entry.first && cp <= entry.last) return &entry;
    return nullptr;
}

// The width a fixed-width glyph must have, or 0 when its width is its own.
int FixedGlyphWidth(CodePoint cp) {
    if (const WidthRun* exception = RunOf(cp, kGlyphWidthExceptions)) return exception->width;
    if (const WidthRun* run = RunOf(cp, kGlyphRuns)) return run->width;
    const CoveredRange* range = RangeOf(cp);
    return range != nullptr && range->rule == kFixed ? range->minWidth : 0;
}

bool IsDigit(CodePoint cp) { return cp >= '0' && cp <= '9'; }

// "rows 3-20, columns 2-13", or "empty cell".
std::string InkExtent(const GlyphCell& cell) {
    if (cell.IsEmpty()) return "empty cell";
    return "rows " + std::to_string(cell.TopInkRow()) + "-" + std::to_string(cell.BottomInkRow()) + ", columns " +
           std::to_string(cell.LeftmostInkColumn()) + "-" + std::to_string(cell.RightmostInkColumn());
}

std::string Describe(const CoveredRange& range) {
    return Span(range.first, range.last) + " (" + std::string(range.contents) + ")";
}

// ---------------------------------------------------------------------------

TEST(BaseFontImageFacts, GlyphsAreWhereTheCoverageTableSays) {
    {
        Violations counts("glyph count of each covered range");
        for (const auto& range : kCoverage) {
            int glyphs = 0;
            ForEach(range.first, range.last, [&](CodePoint cp) { glyphs += IsGlyph(cp); });
            counts.Expect(glyphs == range.glyphs, range.first, Describe(range), " holds ", glyphs, " glyphs, expected ",
                          range.glyphs);
        }
    }
    {
        Violations outside("no glyph outside the covered ranges");
        ForEach(0x0000, 0xFFFF, [&](CodePoint cp) { outside.Expect(RangeOf(cp) || !IsGlyph(cp), cp, "holds ink"); });
    }
    int glyphs = 0;
    ForEach(0x0000, 0xFFFF, [&](CodePoint cp) { glyphs += IsGlyph(cp); });
    EXPECT_EQ(glyphs, kGlyphCells) << "cells holding a glyph";
    EXPECT_EQ(int{kCodePointCount} - glyphs, kEmptyCells) << "empty cells";
}

TEST(BaseFontImageFacts, CellsThatMustBeEmptyAre) {
    {
        Violations empty("the controls, the space, DEL and the surrogates have empty cells");
        for (const auto& range : kEmptyRanges)
            ForEach(range.first, range.last,
                    [&](CodePoint cp) { empty.Expect(!IsGlyph(cp), cp, "holds ink, in ", range.what); });
    }
    {
        Violations gaps("inside a range of listed runs, code points outside the runs have empty cells");
        for (const auto& range : kCoverage) {
            if (range.rule != kRuns) continue;
            ForEach(range.first, range.last, [&](CodePoint cp) {
                gaps.Expect(RunOf(cp, kGlyphRuns) || !IsGlyph(cp), cp, "holds ink, in ", Describe(range));
            });
        }
    }
    {
        Violations listed("the code points of the empty-cell width exceptions have empty cells");
        for (const auto& entry : kEmptyCellWidths)
            ForEach(entry.first, entry.last, [&](CodePoint cp) { listed.Expect(!IsGlyph(cp), cp, "holds ink"); });
    }
}

TEST(BaseFontImageFacts, FixedWidthGlyphsHaveTheirWidths) {
    {
        Violations runs("every code point of a listed run is a glyph of the run's width");
        for (const auto& run : kGlyphRuns)
            ForEach(run.first, run.last, [&](CodePoint cp) {
                const int expected = FixedGlyphWidth(cp);
                runs.Expect(IsGlyph(cp) && WidthOf(cp) == expected, cp, IsGlyph(cp) ? "glyph" : "empty cell",
                            " of width ", WidthOf(cp), ", expected a glyph of width ", expected, ", in run ",
                            Span(run.first, run.last));
            });
    }
    {
        Violations fixed("the glyphs of a fixed-width range have its width");
        for (const auto& range : kCoverage) {
            if (range.rule != kFixed) continue;
            ForEach(range.first, range.last, [&](CodePoint cp) {
                const int expected = FixedGlyphWidth(cp);
                fixed.Expect(!IsGlyph(cp) || WidthOf(cp) == expected, cp, "width ", WidthOf(cp), ", expected ",
                             expected, ", in ", Describe(range));
            });
        }
    }
    {
        Violations exceptions("the glyphs with a width of their own have it");
        for (const auto& exception : kGlyphWidthExceptions)
            ForEach(exception.first, exception.last, [&](CodePoint cp) {
                exceptions.Expect(IsGlyph(cp) && WidthOf(cp) == exception.width, cp,
                                  IsGlyph(cp) ? "glyph" : "empty cell", " of width ", WidthOf(cp),
                                  ", expected a glyph of width ", exception.width);
            });
    }
}

TEST(BaseFontImageFacts, BasicLatinHasItsWidthRow) {
    Violations violations("widths of U+0020-U+007F");
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 16; ++column) {
            const auto cp = static_cast<CodePoint>(0x20 + 16 * row + column);
            const int expected = kBasicLatinWidths[row][column];
            violations.Expect(WidthOf(cp) == expected, cp, "width ", WidthOf(cp), ", expected ", expected);
        }
}

TEST(BaseFontImageFacts, EmptyCellsHaveWidth24SaveTheListedExceptions) {
    {
        Violations listed("the listed empty cells have their listed widths");
        for (const auto& entry : kEmptyCellWidths)
            ForEach(entry.first, entry.last, [&](CodePoint cp) {
                const int expected = entry.WidthOf(cp);
                listed.Expect(WidthOf(cp) == expected, cp, "width ", WidthOf(cp), ", expected ", expected);
            });
    }
    {
        Violations others("every other empty cell has width 24");
        ForEach(0x0000, 0xFFFF, [&](CodePoint cp) {
            if (IsGlyph(cp) || EmptyWidthExceptionOf(cp)) return;
            others.Expect(WidthOf(cp) == kDefaultEmptyWidth, cp, "width ", WidthOf(cp));
        });
    }
    int emptyOfDefaultWidth = 0;
    ForEach(0x0000, 0xFFFF,
            [&](CodePoint cp) { emptyOfDefaultWidth += !IsGlyph(cp) && WidthOf(cp) == kDefaultEmptyWidth; });
    EXPECT_EQ(emptyOfDefaultWidth, kEmptyCellsOfDefaultWidth) << "empty cells of width 24";
}

TEST(BaseFontImageFacts, ProportionalWidthsFollowTheInk) {
    Violations bounds("the glyph widths of a proportional range lie within its bounds");
    Violations afterInk("a proportional glyph's width is its rightmost ink column plus " +
                        std::to_string(kLeastAdvanceAfterInk) + " to " + std::to_string(kMostAdvanceAfterInk));
    int counted = 0, closeFit = 0;
    for (const auto& range : kCoverage) {
        if (range.rule != kProportional) continue;
        const bool basicLatin = range.first == 0x0021;
        ForEach(range.first, range.last, [&](CodePoint cp) {
            if (!IsGlyph(cp)) return;
            const int width = WidthOf(cp);
            const int rightmost = Image().Cell(cp).RightmostInkColumn();
            const int afterRightmost = width - rightmost;
            bounds.Expect(width >= range.minWidth && width <= range.maxWidth, cp, "width ", width, ", expected ",
                          range.minWidth, "-", range.maxWidth, " in ", Describe(range));
            // The digits have width 14 whatever their shape.
            if (!IsDigit(cp))
                afterInk.Expect(afterRightmost >= kLeastAdvanceAfterInk && afterRightmost <= kMostAdvanceAfterInk, cp,
                                "width ", width, ", rightmost ink column ", rightmost);
            if (!basicLatin) {
                ++counted;
                closeFit += afterRightmost >= kLeastAdvanceAfterInk && afterRightmost <= kCloseFitAdvanceAfterInk;
            }
        });
    }
    EXPECT_GE(closeFit * 100, counted * kCloseFitPercent)
        << closeFit << " of " << counted << " proportional glyphs outside Basic Latin have the rightmost ink column"
        << " plus 1 or 2 as width; at least " << kCloseFitPercent << "% should";
}

TEST(BaseFontImageFacts, WidthTotals) {
    int width24 = 0, width22 = 0;
    ForEach(0x0000, 0xFFFF, [&](CodePoint cp) {
        if (!IsGlyph(cp)) return;
        width24 += WidthOf(cp) == 24;
        width22 += WidthOf(cp) == 22;
    });
    EXPECT_EQ(width24, kGlyphsOfWidth24) << "glyphs of width 24";
    EXPECT_EQ(width22, kGlyphsOfWidth22) << "glyphs of width 22";
}

TEST(BaseFontImageFacts, LatinLettersAndDigitsSitOnTheirRows) {
    Violations violations("top row, bottom row and leftmost column of A-Z, a-z and 0-9");
    for (const auto& entry : kLatinPlacement)
        for (char c : entry.characters) {
            const auto cp = static_cast<CodePoint>(c);
            const GlyphCell& cell = Image().Cell(cp);
            violations.Expect(cell.TopInkRow() == entry.top && cell.BottomInkRow() == entry.bottom &&
                                  cell.LeftmostInkColumn() == entry.left,
                              cp, "'", c, "' has ", InkExtent(cell), ", expected rows ", entry.top, "-", entry.bottom,
                              " from column ", entry.left);
        }
}

TEST(BaseFontImageFacts, HangulSyllablesSitInsideTheirSquare) {
    Violations violations("Hangul syllables have ink within rows 2-22 and columns 1-21, ending at column 18-21");
    ForEach(0xAC00, 0xD7A3, [&](CodePoint cp) {
        const GlyphCell& cell = Image().Cell(cp);
        violations.Expect(!cell.IsEmpty() && cell.TopInkRow() >= kHangulTopRow &&
                              cell.BottomInkRow() <= kHangulBottomRow &&
                              cell.LeftmostInkColumn() >= kHangulLeftColumn &&
                              cell.RightmostInkColumn() <= kHangulRightColumn &&
                              cell.RightmostInkColumn() >= kHangulLeastRightColumn,
                          cp, InkExtent(cell));
    });
}

TEST(BaseFontImageFacts, IdeographsMostlyFillTheSquare) {
    int ideographs = 0, filling = 0;
    for (const auto& range : kIdeographRanges)
        ForEach(range[0], range[1], [&](CodePoint cp) {
            const GlyphCell& cell = Image().Cell(cp);
            ++ideographs;
            filling += !cell.IsEmpty() && cell.LeftmostInkColumn() <= kIdeographLeftColumn &&
                       cell.RightmostInkColumn() >= kIdeographRightColumn && cell.TopInkRow() <= kIdeographTopRow &&
                       cell.BottomInkRow() >= kIdeographBottomRow;
        });
    EXPECT_GT(filling * 2, ideographs) << filling << " of " << ideographs
                                       << " ideographs reach from column 1 to column 23 and from row 0 to row 22;"
                                       << " more than half should";
}

}  // namespace
}  // namespace typoran
