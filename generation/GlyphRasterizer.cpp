#include "generation/GlyphRasterizer.h"

#include <array>
#include <memory>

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

// Samples the cell, runs the caller's step, then measures the width,
// reading the canvas through `pixelAt(column, row)`.
template <typename PixelAt>
DrawnGlyph Sample(const PixelAt& pixelAt, const std::function<void()>& step) {
    DrawnGlyph drawn;
    drawn.cell = CellOf(pixelAt);
    if (step) {
        // The width is measured on the pixels as they are after the step.
        step();
        drawn.rightmostInkColumn = RightmostInkColumn(pixelAt);
    } else {
        // Nothing drew between.
        drawn.rightmostInkColumn = RightmostInkColumnBeside(drawn.cell, pixelAt);
    }
    return drawn;
}

}  // namespace

DrawnGlyph ReadGlyph(const platform::Surface& surface) { return Sample(MeasuringArea(surface, POINT{0, 0}), {}); }

void DrawCharacter(HDC dc, POINT at, const CharacterToDraw& character, const platform::TextRendering& rendering) {
    if (character.inCodePage) {
        // The character and its zero bytes.
        platform::TextOutA(dc, at.x, at.y, character.codePage.data(), int(character.codePage.size()), rendering);
    } else {
        const WCHAR unit = WCHAR(character.codePoint);
        platform::TextOutW(dc, at.x, at.y, &unit, 1, rendering);
    }
}

DrawnGlyph ReadCharacter(const CanvasPlace& place, const std::function<void()>& step) {
    // Straight from the rows of the context's surface when the measuring
    // area lies inside it, else through GetPixel, which gives the pixels
    // outside as no ink: the same pixels either way, without a call for
    // each where it can.
    const POINT origin = place.origin;
    std::shared_ptr<platform::Surface> looked;
    const platform::Surface* surface = place.surface;
    if (surface == nullptr) surface = (looked = platform::SurfaceOf(place.dc)).get();
    if (surface != nullptr && MeasuringArea::Inside(*surface, origin))
        return Sample(MeasuringArea(*surface, origin), step);
    HDC dc = place.dc;
    return Sample([dc, origin](int column, int row) { return GetPixel(dc, origin.x + column, origin.y + row); }, step);
}

}  // namespace typoran
