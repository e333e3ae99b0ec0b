#include "generation/GlyphRasterizer.h"

#include <array>
#include <cstdint>
#include <memory>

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

template <typename PixelAt>
GlyphCell CellOf(const PixelAt& pixelAt) {
    return GlyphCell::FromPixels([&](int column, int row) { return IsInk(pixelAt(column, row)); });
}

// The same as RightmostInkColumn when `cell` holds columns 0-23 of the
// canvas as they are: only column 24 is read again.
template <typename PixelAt>
int RightmostInkColumnBeside(const GlyphCell& cell, const PixelAt& pixelAt) {
    for (int row = 0; row < kGlyphSize; ++row)
        if (IsInk(pixelAt(kGlyphSize, row))) return kGlyphSize;
    return cell.RightmostInkColumn();
}

// The pixels of the measuring area at `origin` of a surface that holds it,
// read straight from its rows, as `(*this)(column, row)`.
class MeasuringArea {
public:
    MeasuringArea(const platform::Surface& surface, POINT origin) {
        for (int row = 0; row < kGlyphSize; ++row) rows_[std::size_t(row)] = surface.Row(origin.y + row) + origin.x;
    }
    static bool Inside(const platform::Surface& surface, POINT origin) {
        return surface.Contains(origin.x, origin.y) &&
               surface.Contains(origin.x + kMeasuringColumns - 1, origin.y + kGlyphSize - 1);
    }
    COLORREF operator()(int column, int row) const { return rows_[std::size_t(row)][column]; }

private:
    std::array<const COLORREF*, kGlyphSize> rows_;
};

// Samples the cell of the entry at `index`, runs the caller's step, then measures the
// width, reading the canvas through `pixelAt(column, row)`.
template <typename PixelAt>
void Sample(int index, const RasterizerContext& context, const PixelAt& pixelAt) {
    const GlyphCell cell = CellOf(pixelAt);
    context.glyphs.slots[std::size_t(index)] = cell;

    int rightmost = -1;
    if (context.perEntryStep) {
        // The width is measured on the pixels as they are after the step.
        context.perEntryStep();
        rightmost = RightmostInkColumn(pixelAt);
    } else {
        // Nothing drew between.
        rightmost = RightmostInkColumnBeside(cell, pixelAt);
    }
    // Without ink the destination keeps what it held.
    if (rightmost >= 0)
        WidthDestination(context.widths, index) =
            static_cast<std::uint8_t>(WidthFromInk(rightmost, ConversionRepertoire(index).range));
}

}  // namespace

DrawnGlyph ReadGlyph(const platform::Surface& surface) {
    const MeasuringArea area(surface, POINT{0, 0});
    DrawnGlyph drawn;
    drawn.cell = CellOf(area);
    drawn.rightmostInkColumn = RightmostInkColumnBeside(drawn.cell, area);
    return drawn;
}

HFONT CreateGenerationFont(const std::string& faceName, int sizeIndex, int weightIndex) {
    return CreateFontA(GenerationHeight(sizeIndex), 0, 0, 0, WeightOf(weightIndex), 0, 0, 0, HANGUL_CHARSET, 0, 0,
                       PROOF_QUALITY, 0, faceName.c_str());
}

void RasterizeEntry(int index, const RasterizerContext& context) {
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
             context.strings.entries[std::size_t(index)].data(), 3);
    if (font != nullptr) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }

    // Straight from the rows of the context's surface when the measuring
    // area lies inside it, else through GetPixel, which gives the pixels
    // outside as no ink: the same pixels either way, without a call for
    // each where it can.
    const POINT origin = context.canvasOrigin;
    std::shared_ptr<platform::Surface> looked;
    const platform::Surface* surface = context.canvasSurface;
    if (surface == nullptr) surface = (looked = platform::SurfaceOf(dc)).get();
    if (surface != nullptr && MeasuringArea::Inside(*surface, origin)) {
        Sample(index, context, MeasuringArea(*surface, origin));
    } else {
        Sample(index, context,
               [dc, origin](int column, int row) { return GetPixel(dc, origin.x + column, origin.y + row); });
    }

    context.releaseContext(dc);
}

}  // namespace typoran
