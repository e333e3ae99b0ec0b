#pragma once
// The pictures that `kvfont show` makes of a font image. Layout is in font
// pixels; the canvas enlarges each font pixel to scale x scale pixels.

#include <cstdint>
#include <span>
#include <vector>

#include "codepoints/CodePointRange.h"
#include "fontimage/FontImage.h"
#include "io/Failure.h"
#include "io/PngImage.h"

namespace typoran {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 16;

// A grid has this many cells to a row (fewer when the range is shorter).
// Each cell is kGridCellWidth x kGridCellHeight font pixels inside one-pixel
// borders that neighbouring cells share: a row of n cells is
// n * (kGridCellWidth + 1) + 1 wide.
inline constexpr int kGridColumns = 16;
inline constexpr int kGridCellWidth = 30;
inline constexpr int kGridCellHeight = 37;

// Where a grid cell draws, counted from the top-left corner inside its
// borders: the code point label (black) at the top left and the width in
// decimal (red) at the top right, the glyph cell below them, and under the
// glyph a red bar from the glyph's column 0 across its advance width. Glyph
// columns at or past the advance are tinted, so the bar and the tint meet
// at the pen position of the next character.
inline constexpr int kGridLabelTop = 1;
inline constexpr int kGridGlyphLeft = 3;
inline constexpr int kGridGlyphTop = 8;
inline constexpr int kGridBarTop = kGridGlyphTop + kGlyphSize + 1;
inline constexpr int kGridBarHeight = 2;
static_assert(kGridGlyphLeft + kGlyphSize + 3 == kGridCellWidth);
static_assert(kGridBarTop + kGridBarHeight + 2 == kGridCellHeight);

inline constexpr Rgb kGridBorderColour{200, 200, 200};
inline constexpr Rgb kGridLabelColour{48, 48, 48};
inline constexpr Rgb kGridWidthColour{208, 32, 32};
inline constexpr Rgb kGridPastAdvanceColour{226, 231, 242};

// The largest canvas drawn, to keep memory use sane; 1,000,000 on a side is
// also the most that libpng reads back by default.
inline constexpr std::int64_t kMaxCanvasSide = 1'000'000;
inline constexpr std::int64_t kMaxCanvasPixels = 100'000'000;

// Draws `text` as the player shows it: black ink on white, each glyph cell
// drawn (ink only) with its left edge at the pen, the pen moving on by the
// glyph's width; U+000A starts a new line kGlyphSize pixels lower. The
// canvas is as tall as the lines and as wide as the farthest pen position
// or ink, at least one pixel. `scale` in kMinScale..kMaxScale. Fails when
// the canvas would be too large.
Expected<RgbCanvas> DrawTextSheet(const FontImage& font, std::span<const CodePoint> text, int scale);

// Lines of text with some characters marked, each over a label: each line
// is drawn as DrawTextSheet draws it, but for a marked character, which
// takes a whole cell (kGlyphSize) or its advance when that is wider, so
// that a blank of width 1 shows as clearly as any; behind it that space is
// tinted kMarkTint, and under it, in the gap below the line, runs a bar in
// kMarkColour one pixel shorter, so that marked neighbours show as two
// bars. Under the gap comes the line's label, drawn in a label font at one
// canvas pixel per font pixel in kMarkedLabelColour, then kMarkedLabelGap
// canvas pixels before the next line.
inline constexpr int kMarkedLineGap = 4;
inline constexpr int kMarkedLineHeight = kGlyphSize + kMarkedLineGap;
inline constexpr int kMarkBarHeight = 2;
inline constexpr int kMarkedLabelGap = 6;
inline constexpr Rgb kMarkTint{250, 212, 212};
inline constexpr Rgb kMarkColour{208, 32, 32};
inline constexpr Rgb kMarkedLabelColour{32, 64, 176};

// The canvas pixels from the top of one marked line to the next'.
constexpr int MarkedLinePitch(int scale) { return kMarkedLineHeight * scale + kGlyphSize + kMarkedLabelGap; }

struct MarkedLine {
    std::vector<CodePoint> text;   // one line: no U+000A
    std::vector<bool> marked;      // as long as `text`
    std::vector<CodePoint> label;  // what to say under it, such as where it comes from; may be empty
};

// Draws `lines` as above, one under another, the labels in `labelFont`;
// the canvas is as wide as the widest line or label (at least one pixel)
// and MarkedLinePitch(scale) per line. `scale` in kMinScale..kMaxScale.
// Fails when the canvas would be too large.
Expected<RgbCanvas> DrawMarkedLines(const FontImage& font, const FontImage& labelFont,
                                    std::span<const MarkedLine> lines, int scale);

// A comparison of renderings: a title, then rows one under another, each a
// label over a sample drawn in the row's font. Sizes are canvas pixels.
inline constexpr int kComparisonMargin = 8;    // around everything
inline constexpr int kComparisonRowGap = 6;    // above and below the line that starts a row
inline constexpr int kComparisonLabelGap = 4;  // between a label and its sample
inline constexpr Rgb kComparisonTitleColour{48, 48, 48};
inline constexpr Rgb kComparisonLabelColour{32, 64, 176};

struct ComparisonRow {
    std::vector<CodePoint> label;
    const FontImage* font;  // not null; the caller keeps it alive
};

// Draws `title`, then each row: a grey line across the canvas, its label,
// and under it `text` in the row's font as DrawTextSheet draws it, each
// font pixel `scale` x `scale` pixels. The title and the labels are drawn
// in `labelFont` at one pixel per font pixel, in their colours above. The
// canvas is as wide as the widest of them plus the margins. `scale` in
// kMinScale..kMaxScale. Fails when the canvas would be too large.
Expected<RgbCanvas> DrawComparisonSheet(const FontImage& labelFont, std::span<const CodePoint> title,
                                        std::span<const ComparisonRow> rows, std::span<const CodePoint> text,
                                        int scale);

// Draws the cells of `range` in code-point order, kGridColumns to a row,
// each labelled as above. `scale` in kMinScale..kMaxScale. Fails when the
// canvas would be too large.
Expected<RgbCanvas> DrawGridSheet(const FontImage& font, CodePointRange range, int scale);

}  // namespace typoran
