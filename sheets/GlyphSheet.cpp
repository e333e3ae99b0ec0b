#include "sheets/GlyphSheet.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "sheets/LabelFont.h"

namespace typoran {

namespace {

// Draws in font pixels onto a canvas of scaled pixels, font pixel (0, 0)
// at canvas pixel (left, top).
class Painter {
public:
    Painter(RgbCanvas& canvas, int scale, int left = 0, int top = 0)
        : canvas_(canvas), scale_(scale), left_(left), top_(top) {}

    void Fill(int x, int y, int w, int h, Rgb colour) {
        canvas_.FillRect(left_ + x * scale_, top_ + y * scale_, w * scale_, h * scale_, colour);
    }
    void Dot(int x, int y, Rgb colour) { Fill(x, y, 1, 1, colour); }

    // The ink of `cell` with its top-left corner at (x, y); other pixels are
    // left as they are.
    void Glyph(const GlyphCell& cell, int x, int y, Rgb ink = kBlack) {
        for (int row = 0; row < kGlyphSize; ++row)
            for (int column = 0; column < kGlyphSize; ++column)
                if (cell.Pixel(column, row)) Dot(x + column, y + row, ink);
    }

    // `text` as the player shows it (see DrawTextSheet), its first line's
    // top-left corner at (0, 0).
    void Text(const FontImage& font, std::span<const CodePoint> text, Rgb ink = kBlack) {
        int x = 0, y = 0;
        for (CodePoint cp : text) {
            if (cp == '\n') {
                x = 0, y += kGlyphSize;
                continue;
            }
            Glyph(font.Cell(cp), x, y, ink);
            x += font.Width(cp);
        }
    }

    void Label(std::string_view text, int x, int y, Rgb colour) {
        for (char c : text) {
            for (int row = 0; row < kLabelGlyphHeight; ++row)
                for (int column = 0; column < kLabelGlyphWidth; ++column)
                    if (LabelPixel(c, column, row)) Dot(x + column, y + row, colour);
            x += kLabelAdvance;
        }
    }

private:
    RgbCanvas& canvas_;
    int scale_;
    int left_, top_;
};

// The font pixels that `text` covers as the player shows it: as wide as
// the farthest pen position or ink, at least one, and as tall as its lines.
struct TextExtent {
    std::int64_t width = 1;
    std::int64_t height = kGlyphSize;
};

TextExtent MeasureText(const FontImage& font, std::span<const CodePoint> text) {
    std::int64_t width = 1, lines = 1, pen = 0;
    for (CodePoint cp : text) {
        if (cp == '\n') {
            ++lines, pen = 0;
            continue;
        }
        const int ink = font.Cell(cp).RightmostInkColumn();
        width = std::max(width, pen + ink + 1);
        pen += font.Width(cp);
        width = std::max(width, pen);
    }
    return {width, lines * kGlyphSize};
}

// Refuses a canvas of width x height font pixels at `scale` that is larger
// than kvfont draws. The sizes are at most a few million font pixels, so
// the products cannot overflow 64 bits.
Expected<> CheckCanvasSize(std::int64_t width, std::int64_t height, int scale) {
    const std::int64_t w = width * scale, h = height * scale;
    if (w <= kMaxCanvasSide && h <= kMaxCanvasSide && w * h <= kMaxCanvasPixels) return {};
    return Failure{"the picture would be " + std::to_string(w) + " x " + std::to_string(h) +
                   " pixels, more than kvfont draws (" + std::to_string(kMaxCanvasSide) + " on a side, " +
                   std::to_string(kMaxCanvasPixels) +
                   " in all); choose less text, a smaller range or a smaller --scale"};
}

std::string Hex4(CodePoint cp) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", unsigned{cp});
    return text;
}

void DrawGridCell(Painter& painter, const FontImage& font, CodePoint cp, int left, int top) {
    painter.Fill(left - 1, top - 1, kGridCellWidth + 2, 1, kGridBorderColour);
    painter.Fill(left - 1, top + kGridCellHeight, kGridCellWidth + 2, 1, kGridBorderColour);
    painter.Fill(left - 1, top, 1, kGridCellHeight, kGridBorderColour);
    painter.Fill(left + kGridCellWidth, top, 1, kGridCellHeight, kGridBorderColour);

    const int width = font.Width(cp);
    const std::string widthText = std::to_string(width);
    painter.Label(Hex4(cp), left + 1, top + kGridLabelTop, kGridLabelColour);
    painter.Label(widthText, left + kGridCellWidth - 1 - LabelWidth(widthText), top + kGridLabelTop, kGridWidthColour);

    const int glyphLeft = left + kGridGlyphLeft, glyphTop = top + kGridGlyphTop;
    if (width < kGlyphSize)
        painter.Fill(glyphLeft + width, glyphTop, kGlyphSize - width, kGlyphSize, kGridPastAdvanceColour);
    painter.Glyph(font.Cell(cp), glyphLeft, glyphTop);
    // A width past the cell's right edge shows as a bar to the edge; the
    // number above says how far it goes.
    const int bar = std::min(width, kGridCellWidth - kGridGlyphLeft);
    painter.Fill(glyphLeft, top + kGridBarTop, bar, kGridBarHeight, kGridWidthColour);
}

}  // namespace

Expected<RgbCanvas> DrawTextSheet(const FontImage& font, std::span<const CodePoint> text, int scale) {
    // Measure first, so that a canvas too large is refused before it is made.
    const TextExtent extent = MeasureText(font, text);
    TYPORAN_TRY(CheckCanvasSize(extent.width, extent.height, scale));

    RgbCanvas canvas(int(extent.width * scale), int(extent.height * scale), kWhite);
    Painter(canvas, scale).Text(font, text);
    return canvas;
}

Expected<RgbCanvas> DrawMarkedLines(const FontImage& font, const FontImage& labelFont,
                                    std::span<const MarkedLine> lines, int scale) {
    // The pen's step past each character: a marked one takes a whole cell.
    const auto step = [&](const MarkedLine& line, std::size_t i) {
        const int width = font.Width(line.text[i]);
        return line.marked[i] ? std::max(width, kGlyphSize) : width;
    };
    // Measured in canvas pixels, the labels at scale 1.
    std::int64_t width = 1;
    for (const MarkedLine& line : lines) {
        std::int64_t pen = 0, extent = 1;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            extent = std::max(extent, pen + font.Cell(line.text[i]).RightmostInkColumn() + 1);
            pen += step(line, i);
            extent = std::max(extent, pen);
        }
        width = std::max({width, extent * scale, MeasureText(labelFont, line.label).width});
    }
    const std::int64_t height = std::max<std::int64_t>(1, std::int64_t(lines.size()) * MarkedLinePitch(scale));
    TYPORAN_TRY(CheckCanvasSize(width, height, 1));

    RgbCanvas canvas(int(width), int(height), kWhite);
    int top = 0;
    for (const MarkedLine& line : lines) {
        Painter painter(canvas, scale, 0, top);
        int pen = 0;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            const int advance = step(line, i);
            if (line.marked[i]) {
                painter.Fill(pen, 0, advance, kGlyphSize, kMarkTint);
                // One column short of the advance, so that marked neighbours
                // show as two bars.
                painter.Fill(pen, kGlyphSize + 1, advance - 1, kMarkBarHeight, kMarkColour);
            }
            pen += advance;
        }
        // The ink over every tint, as a neighbour's ink may reach into it.
        pen = 0;
        for (std::size_t i = 0; i < line.text.size(); ++i) {
            painter.Glyph(font.Cell(line.text[i]), pen, 0);
            pen += step(line, i);
        }
        Painter(canvas, 1, 0, top + kMarkedLineHeight * scale).Text(labelFont, line.label, kMarkedLabelColour);
        top += MarkedLinePitch(scale);
    }
    return canvas;
}

Expected<RgbCanvas> DrawComparisonSheet(const FontImage& labelFont, std::span<const CodePoint> title,
                                        std::span<const ComparisonRow> rows, std::span<const CodePoint> text,
                                        int scale) {
    // Measured in canvas pixels first, the labels at scale 1.
    std::int64_t width = MeasureText(labelFont, title).width;
    std::int64_t height = kComparisonMargin + kGlyphSize;
    for (const ComparisonRow& row : rows) {
        const TextExtent sample = MeasureText(*row.font, text);
        width = std::max({width, MeasureText(labelFont, row.label).width, sample.width * scale});
        height += kComparisonRowGap + 1 + kComparisonRowGap + kGlyphSize + kComparisonLabelGap + sample.height * scale;
    }
    width += 2 * kComparisonMargin;
    height += kComparisonMargin;
    TYPORAN_TRY(CheckCanvasSize(width, height, 1));

    RgbCanvas canvas(int(width), int(height), kWhite);
    int top = kComparisonMargin;
    Painter(canvas, 1, kComparisonMargin, top).Text(labelFont, title, kComparisonTitleColour);
    top += kGlyphSize;
    for (const ComparisonRow& row : rows) {
        top += kComparisonRowGap;
        canvas.FillRect(0, top, canvas.width(), 1, kGridBorderColour);
        top += 1 + kComparisonRowGap;
        Painter(canvas, 1, kComparisonMargin, top).Text(labelFont, row.label, kComparisonLabelColour);
        top += kGlyphSize + kComparisonLabelGap;
        Painter(canvas, scale, kComparisonMargin, top).Text(*row.font, text);
        top += int(MeasureText(*row.font, text).height) * scale;
    }
    return canvas;
}

Expected<RgbCanvas> DrawGridSheet(const FontImage& font, CodePointRange range, int scale) {
    const std::int64_t count = std::int64_t(range.Count());
    const std::int64_t columns = std::min<std::int64_t>(count, kGridColumns);
    const std::int64_t rows = (count + kGridColumns - 1) / kGridColumns;
    const std::int64_t width = columns * (kGridCellWidth + 1) + 1;
    const std::int64_t height = rows * (kGridCellHeight + 1) + 1;
    TYPORAN_TRY(CheckCanvasSize(width, height, scale));

    RgbCanvas canvas(int(width * scale), int(height * scale), kWhite);
    Painter painter(canvas, scale);
    for (std::int64_t i = 0; i < count; ++i) {
        const int left = 1 + int(i % kGridColumns) * (kGridCellWidth + 1);
        const int top = 1 + int(i / kGridColumns) * (kGridCellHeight + 1);
        DrawGridCell(painter, font, static_cast<CodePoint>(range.first + i), left, top);
    }
    return canvas;
}

}  // namespace typoran
