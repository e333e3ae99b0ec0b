#include "generation/GlyphRasterizer.h"

#include <array>
#include <cstdint>

#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"

namespace typoran {

namespace {

// Only pure black is ink: white, the grey of a smoothed edge and the value
// of a pixel outside the surface (CLR_INVALID) are not.
bool IsInk(COLORREF pixel) { return pixel == 0; }

// Searched from column 24 down, each column from the top; -1 when the
// measuring area has no ink. `pixelAt(column, row)` reads the canvas.
template <typename PixelAt>
int RightmostInkColumn(const PixelAt& pixelAt) {
    for (int column = kMeasuringColumns - 1; column >= 0; --column)
        for (int row = 0; row < kGlyphSize; ++row)
            if (IsInk(pixelAt(column, row))) return column;
    return -1;
}

// Samples the cell of entry k, runs the caller's step, then measures the
// width, reading the canvas through `pixelAt(column, row)`.
template <typename PixelAt>
void Sample(int k, const RasterizerContext& context, const PixelAt& pixelAt) {
    const GlyphCell cell = GlyphCell::FromPixels([&](int column, int row) { return IsInk(pixelAt(column, row)); });
    context.glyphs.slots[std::size_t(k)] = cell;

    int rightmost = -1;
    if (context.perEntryStep) {
        // The width is measured on the pixels as they are after the step.
        context.perEntryStep();
        rightmost = RightmostInkColumn(pixelAt);
    } else {
        // Nothing drew between: the cell holds columns 0-23 as they are.
        for (int row = 0; row < kGlyphSize && rightmost < 0; ++row)
            if (IsInk(pixelAt(kGlyphSize, row))) rightmost = kGlyphSize;
        if (rightmost < 0) rightmost = cell.RightmostInkColumn();
    }
    // Without ink the destination keeps what it held.
    if (rightmost >= 0)
        WidthDestination(context.widths, k) =
            static_cast<std::uint8_t>(WidthFromInk(rightmost, ConversionRepertoire(k).range));
}

}  // namespace

HFONT CreateGenerationFont(const std::string& faceName, int sizeIndex, int weightIndex) {
    return CreateFontA(GenerationHeight(sizeIndex), 0, 0, 0, WeightOf(weightIndex), 0, 0, 0, HANGUL_CHARSET, 0, 0,
                       PROOF_QUALITY, 0, faceName.c_str());
}

void RasterizeEntry(int k, const RasterizerContext& context) {
    HDC dc = context.getContext();

    // A font of its own for every entry, unless the context has one already.
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    if (!context.fontSelected) {
        font = CreateGenerationFont(context.faceName, context.sizeIndex, context.weightIndex);
        previous = SelectObject(dc, font);
    }
    // The character and its zero bytes; the text output fills the cells it
    // draws with white and draws the glyph in black over them.
    TextOutA(dc, context.canvasOrigin.x + context.glyphShift.x, context.canvasOrigin.y + context.glyphShift.y,
             context.strings.entries[std::size_t(k)].data(), 3);
    if (font != nullptr) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }

    // Through GetPixel, or straight from the rows of the surface when the
    // caller gives it and the measuring area lies inside it: the same
    // pixels without a call for each.
    const POINT origin = context.canvasOrigin;
    const platform::Surface* surface = context.canvasSurface;
    if (surface != nullptr && surface->Contains(origin.x, origin.y) &&
        surface->Contains(origin.x + kMeasuringColumns - 1, origin.y + kGlyphSize - 1)) {
        std::array<const COLORREF*, kGlyphSize> rows;
        for (int row = 0; row < kGlyphSize; ++row) rows[std::size_t(row)] = surface->Row(origin.y + row) + origin.x;
        Sample(k, context, [&rows](int column, int row) { return rows[std::size_t(row)][column]; });
    } else {
        Sample(k, context, [dc, origin](int column, int row) { return GetPixel(dc, origin.x + column, origin.y + row); });
    }

    context.releaseContext(dc);
}

}  // namespace typoran
