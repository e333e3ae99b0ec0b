/*
 * Turns a requested font height into a size set on the face and the cell that goes with it.
 * SizeForHeight sends faces that cannot scale to SizeStrike, which picks a strike and reads the
 * cell back from FreeType after sizing; for scalable faces it works out the cell first and then
 * sets the em. Both change the face's current size.
 */
#include "platform/gdi/CellMetrics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace typoran::platform {

namespace {

std::optional<CellMetrics> SizeStrike(ThreadFace& face, int height) {
    FT_Face ft = face.face();
    if (ft->num_fixed_sizes <= 0) return std::nullopt;
    const int best = StrikeFor(ft, height);
    if (!face.SetSize(best)) return std::nullopt;
    CellMetrics metrics;
    const FT_Size_Metrics& size = ft->size->metrics;
    // FreeType's 26.6 values round to the nearest pixel by adding 32 before the shift: 810 (12.66)
    // gives 842 >> 6 = 13. The descender is negative, so its sign is turned first.
    metrics.ascent = int((size.ascender + 32) >> 6);
    metrics.cellHeight = std::max(1, metrics.ascent + int((-size.descender + 32) >> 6));
    metrics.pixelsPerUnit = double(metrics.cellHeight) / (face.units().ascent + face.units().descent);
    return metrics;
}

}  // namespace

PixelSizePlacement PlaceAtPixelSize(const TypographicBox& box, int cellHeight, int pixelSize) {
    PixelSizePlacement placement;
    if (box.unitsPerEm <= 0 || pixelSize <= 0) return placement;
    const double pixelsPerUnit = double(pixelSize) / box.unitsPerEm;
    placement.boxHeight = (box.ascent + box.descent) * pixelsPerUnit;
    placement.fits = placement.boxHeight <= cellHeight;
    // Spare rows are split evenly: a box of 800 + 200 in 1000 units at 12 pixels leaves 4 of 16
    // rows, so the baseline is round(2 + 9.6) = 12. A box too tall starts at the top.
    const double top = placement.fits ? (cellHeight - placement.boxHeight) / 2 : 0.0;
    placement.baseline = int(std::lround(top + box.ascent * pixelsPerUnit));
    return placement;
}

TypographicBox TypographicBoxOf(const FaceUnits& units) {
    return TypographicBox{units.unitsPerEm, units.typoAscent, units.typoDescent};
}

int StrikeFor(FT_Face face, int height) {
    if (height == 0) height = kDefaultFontHeight;
    const int wanted = std::abs(height);
    int best = -1;     // the tallest strike that fits
    int smallest = 0;  // else the smallest
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const int strike = face->available_sizes[i].height;
        if (strike < face->available_sizes[smallest].height) smallest = i;
        // With strikes 10, 13 and 16, height -14 selects 13 and height 8 falls back to 10.
        if (strike <= wanted && (best < 0 || strike > face->available_sizes[best].height)) best = i;
    }
    return best >= 0 ? best : smallest;
}

std::optional<CellMetrics> SizeForHeight(ThreadFace& face, int height, int pixelSize) {
    if (height == 0) height = kDefaultFontHeight;
    if (!face.scalable()) return SizeStrike(face, height);

    const FaceUnits& units = face.units();
    const double cellUnits = units.ascent + units.descent;
    CellMetrics metrics;
    double emPixels;
    if (pixelSize > 0) {
        // An em chosen in pixels; the cell stays the one asked for.
        emPixels = pixelSize;
        metrics.pixelsPerUnit = emPixels / units.unitsPerEm;
        metrics.cellHeight = height > 0 ? height : int(std::lround(cellUnits * metrics.pixelsPerUnit));
    } else if (height > 0) {
        metrics.cellHeight = height;
        metrics.pixelsPerUnit = height / cellUnits;
        emPixels = units.unitsPerEm * metrics.pixelsPerUnit;
    } else {
        // For ascent 1800, descent 600 and 2048 units per em, height -16 gives a cell of
        // round(18.75) = 19.
        emPixels = -double(height);
        metrics.pixelsPerUnit = emPixels / units.unitsPerEm;
        metrics.cellHeight = int(std::lround(cellUnits * metrics.pixelsPerUnit));
    }
    if (pixelSize > 0)
        metrics.ascent = PlaceAtPixelSize(TypographicBoxOf(units), metrics.cellHeight, pixelSize).baseline;
    else
        metrics.ascent = int(std::lround(units.ascent * metrics.pixelsPerUnit));
    // FreeType takes at least one pixel, and sizes below 2^15 pixels.
    const double em = std::clamp(emPixels, 1.0, 16384.0);
    if (!face.SetSize(FT_F26Dot6(std::lround(em * 64)))) return std::nullopt;
    return metrics;
}

}  // namespace typoran::platform
