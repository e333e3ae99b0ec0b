#pragma once
// The size rule: how a LOGFONTA height becomes a FreeType size, a cell and
// a baseline.
//
// A positive height h is the cell height: the face is scaled so that its
// ascent plus descent (FaceUnits) is h pixels, an em of
// h * unitsPerEm / (ascent + descent) pixels, and the baseline lies
// round(ascent * h / (ascent + descent)) pixels below the cell's top. A
// negative height -e is the em height e; the cell is then
// round((ascent + descent) * e / unitsPerEm) pixels. 0 means 16.
//
// FreeType is given that em as a 26.6 character size at 72 dpi (what
// FT_SIZE_REQUEST_TYPE_CELL would do only for fonts whose hhea metrics
// equal their OS/2 win metrics). A TrueType font whose header asks for
// integer sizes is then drawn at the nearest whole em, as on the desktop;
// the cell and the baseline still follow the rule above.

#include <optional>

#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

inline constexpr int kDefaultFontHeight = 16;

struct CellMetrics {
    int cellHeight = 0;        // pixels
    int ascent = 0;            // pixels from the cell's top to the baseline
    double pixelsPerUnit = 0;  // font units to pixels, for the face's own metrics
};

// Sets `face` to the size `height` asks for and gives its cell; nullopt
// when FreeType refuses the size. `pixelSize` (kvfont's rendering choice),
// when above 0, is the em of a scalable face in pixels instead, the
// baseline where PlaceAtPixelSize puts it; the cell height stays `height`.
// A face of bitmap strikes only is never scaled: it gets the strike
// StrikeFor gives, whose ascent and descent make the cell.
std::optional<CellMetrics> SizeForHeight(ThreadFace& face, int height, int pixelSize = 0);

// The strike (an index of face->available_sizes) a font height selects in
// a face of bitmap strikes: the one of the largest pixel height (its rows,
// ascent plus descent) not above the cell height |height|, else the
// smallest. 0 when the face has none.
int StrikeFor(FT_Face face, int height);

// The face's typographic box (FontResolution.h) from its metrics.
TypographicBox TypographicBoxOf(const FaceUnits& units);

}  // namespace typoran::platform
