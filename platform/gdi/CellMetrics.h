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
// when FreeType refuses the size. A face of bitmap strikes only gets the
// strike nearest the height asked for.
std::optional<CellMetrics> SizeForHeight(ThreadFace& face, int height);

}  // namespace typoran::platform
