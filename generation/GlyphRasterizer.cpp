#include "generation/GlyphRasterizer.h"

#include "generation/ConversionRepertoire.h"
#include "generation/FontOptionMaps.h"

namespace typoran {

namespace {

// Only pure black is ink: white, the grey of a smoothed edge and the value
// of a pixel outside the surface are not.
bool IsInk(HDC dc, POINT origin, int column, int row) { return GetPixel(dc, origin.x + column, origin.y + row) == 0; }

// Searched from column 24 down, each column from the top; -1 when the
// measuring area has no ink.
int RightmostInkColumn(HDC dc, POINT origin) {
    for (int column = kMeasuringColumns - 1; column >= 0; --column)
        for (int row = 0; row < kGlyphSize; ++row)
            if (IsInk(dc, origin, column, row)) return column;
    return -1;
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

    // The cell, band by band: bit i of byte 24b + c is row 8b + i.
    GlyphCell& cell = context.glyphs.slots[std::size_t(k)];
    for (int band = 0; band < kBandCount; ++band) {
        for (int column = 0; column < kGlyphSize; ++column) {
            for (int bit = 0; bit < kBandRows; ++bit) {
                const int row = band * kBandRows + bit;
                cell.SetPixel(column, row, IsInk(dc, context.canvasOrigin, column, row));
            }
        }
    }

    if (context.perEntryStep) context.perEntryStep();

    // The width: the rightmost column of the measuring area that holds ink;
    // without ink the destination keeps what it held.
    if (const int column = RightmostInkColumn(dc, context.canvasOrigin); column >= 0) {
        const int width = WidthFromInk(column, ConversionRepertoire(k).range);
        WidthDestination(context.widths, k) = static_cast<std::uint8_t>(width);
    }

    context.releaseContext(dc);
}

}  // namespace typoran
