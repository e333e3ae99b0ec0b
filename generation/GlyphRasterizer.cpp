#include "generation/GlyphRasterizer.h"

#include <array>
#include <bit>
#include <cstdint>

#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"

namespace typoran {

namespace {

// The measuring area's ink, a row at a time: bit c of rows[r] is the pixel
// at column c, row r of the canvas (columns 0-24). Only pure black is ink:
// white, the grey of a smoothed edge and the value of a pixel outside the
// surface (CLR_INVALID) are not.
using InkRows = std::array<std::uint32_t, kGlyphSize>;

// Through GetPixel, or straight from the rows of the surface the context
// draws on when the caller gives it: the same pixels without a call for
// each. A pixel counts without a branch, as ink and paper alternate
// unpredictably along a row.
InkRows ReadInk(HDC dc, const RasterizerContext& context) {
    const POINT origin = context.canvasOrigin;
    InkRows rows{};
    const platform::Surface* surface = context.canvasSurface;
    if (surface != nullptr && surface->Contains(origin.x, origin.y) &&
        surface->Contains(origin.x + kMeasuringColumns - 1, origin.y + kGlyphSize - 1)) {
        for (int row = 0; row < kGlyphSize; ++row) {
            const COLORREF* pixels = surface->Row(origin.y + row) + origin.x;
            std::uint32_t ink = 0;
            for (int column = 0; column < kMeasuringColumns; ++column)
                ink |= std::uint32_t(pixels[column] == 0) << column;
            rows[std::size_t(row)] = ink;
        }
        return rows;
    }
    for (int row = 0; row < kGlyphSize; ++row)
        for (int column = 0; column < kMeasuringColumns; ++column)
            rows[std::size_t(row)] |= std::uint32_t(GetPixel(dc, origin.x + column, origin.y + row) == 0) << column;
    return rows;
}

// The rightmost column of the measuring area that holds ink, -1 for none.
int RightmostInkColumn(const InkRows& rows) {
    std::uint32_t columns = 0;
    for (const std::uint32_t row : rows) columns |= row;
    return std::bit_width(columns) - 1;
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

    // The cell is the ink of its 24 columns.
    const InkRows ink = ReadInk(dc, context);
    context.glyphs.slots[std::size_t(k)] = GlyphCell::FromRows(ink);

    // The width is measured after the step, on the pixels as they are then.
    InkRows measured = ink;
    if (context.perEntryStep) {
        context.perEntryStep();
        measured = ReadInk(dc, context);
    }
    // Without ink the destination keeps what it held.
    if (const int column = RightmostInkColumn(measured); column >= 0) {
        const int width = WidthFromInk(column, ConversionRepertoire(k).range);
        WidthDestination(context.widths, k) = static_cast<std::uint8_t>(width);
    }

    context.releaseContext(dc);
}

}  // namespace typoran
