/*
 * Draws a sheet of pairs, four to a row, each a label over an enlarged glyph cell with something
 * to compare it to on its right. That is a grey-level reference moved by the exhibit's shift or,
 * when the reference has no coverage, a second bitmap cell. The sheet's size is worked out and
 * checked before the canvas is made, and each pair's place then follows from its index alone.
 */
#include "sheets/LegibilitySheet.h"

#include <algorithm>

#include "sheets/GlyphSheet.h"

namespace typoran {

namespace {

constexpr int kPairsPerRow = 4;
constexpr int kMargin = 8;
constexpr int kGap = 8;                       // between a cell and its reference
constexpr int kPairGap = 24;                  // between pairs
constexpr int kSide = kReferenceSide;         // a cell or a reference, in canvas pixels
constexpr int kLabelHeight = kGlyphSize + 4;  // a line of the label font
constexpr int kPairWidth = kSide * 2 + kGap;
// Includes the gap below the pair, so the last row has it too, above the bottom margin.
constexpr int kRowHeight = kLabelHeight + kSide + kPairGap;
constexpr Rgb kGridColour{225, 225, 235};
constexpr Rgb kLabelColour{32, 64, 176};

void DrawLabel(RgbCanvas& canvas, const FontImage& font, const std::string& text, int left, int top) {
    int pen = left;
    for (char c : text) {
        // Each byte is one code point, 0 to 255. Without the cast, bytes from 0x80 up would be
        // negative where char is signed.
        const auto cp = CodePoint(static_cast<unsigned char>(c));
        const GlyphCell& glyph = font.Cell(cp);
        for (int y = 0; y < kGlyphSize; ++y)
            for (int x = 0; x < kGlyphSize; ++x)
                if (glyph.Pixel(x, y)) canvas.FillRect(pen + x, top + y, 1, 1, kLabelColour);
        pen += font.Width(cp);
    }
}

void DrawCell(RgbCanvas& canvas, const GlyphCell& cell, int left, int top) {
    // One line more than there are pixels, to close the right and bottom edges.
    for (int i = 0; i <= kGlyphSize; ++i) {
        canvas.FillRect(left + i * kReferenceScale, top, 1, kSide, kGridColour);
        canvas.FillRect(left, top + i * kReferenceScale, kSide, 1, kGridColour);
    }
    // Painted after the grid, so an inked square covers the lines along its left and top.
    for (int y = 0; y < kGlyphSize; ++y)
        for (int x = 0; x < kGlyphSize; ++x)
            if (cell.Pixel(x, y))
                canvas.FillRect(left + x * kReferenceScale, top + y * kReferenceScale, kReferenceScale, kReferenceScale,
                                kBlack);
}

void DrawReference(RgbCanvas& canvas, const ReferenceCell& reference, int shiftX, int shiftY, int left, int top) {
    for (int y = 0; y < kReferenceSide; ++y) {
        for (int x = 0; x < kReferenceSide; ++x) {
            // Shifts count glyph pixels, hence the scale; a positive one moves the reference right
            // or down. A shift other than 0 makes this ask for places outside the reference.
            const int coverage = reference.At(x - shiftX * kReferenceScale, y - shiftY * kReferenceScale);
            // Ink by the rule in near black, the rest of the edge in light grey.
            const auto level =
                std::uint8_t(IsReferenceInk(std::uint8_t(coverage)) ? 40 - coverage / 8 : 255 - coverage / 2);
            canvas.FillRect(left + x, top + y, 1, 1, Rgb{level, level, level});
        }
    }
}

}  // namespace

Expected<RgbCanvas> DrawLegibilitySheet(const FontImage& labelFont, std::span<const LegibilityExhibit> exhibits) {
    // With no exhibits the sheet is still sized for one pair and stays blank.
    const int count = std::max(1, int(exhibits.size()));
    const int columns = std::min(count, kPairsPerRow);
    // Rounds up: 5 exhibits give (5 + 3) / 4 = 2 rows.
    const int rows = (count + kPairsPerRow - 1) / kPairsPerRow;
    const std::int64_t width = 2 * kMargin + std::int64_t(columns) * kPairWidth + std::int64_t(columns - 1) * kPairGap;
    const std::int64_t height = 2 * kMargin + std::int64_t(rows) * kRowHeight;
    if (width * height > kMaxCanvasPixels) return Failure{"the picture would be too large"};
    RgbCanvas canvas(int(width), int(height), kWhite);
    for (std::size_t i = 0; i < exhibits.size(); ++i) {
        const LegibilityExhibit& exhibit = exhibits[i];
        // Exhibit 5, counted from 0, lands in column 1 of row 1.
        const int left = kMargin + int(i % kPairsPerRow) * (kPairWidth + kPairGap);
        const int top = kMargin + int(i / kPairsPerRow) * kRowHeight;
        DrawLabel(canvas, labelFont, exhibit.label, left, top);
        DrawCell(canvas, exhibit.cell, left, top + kLabelHeight);
        if (!exhibit.reference.coverage.empty())
            DrawReference(canvas, exhibit.reference, exhibit.shiftX, exhibit.shiftY, left + kSide + kGap,
                          top + kLabelHeight);
        else
            DrawCell(canvas, exhibit.bitmap, left + kSide + kGap, top + kLabelHeight);
    }
    return canvas;
}

}  // namespace typoran
