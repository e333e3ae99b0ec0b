#include "generation/LegibleCellChooser.h"

#include <utility>

#include "glyphs/LegibleGlyph.h"
#include "glyphs/OutlineReference.h"
#include "glyphs/VerticalFit.h"

namespace typoran {

namespace {

platform::Hinting PortHinting(CandidateHinting hinting) {
    switch (hinting) {
        case CandidateHinting::Native:
            return platform::Hinting::Native;
        case CandidateHinting::Light:
            return platform::Hinting::Light;
        case CandidateHinting::None:
            return platform::Hinting::None;
    }
    return platform::Hinting::Native;
}

// The port's bitmaps and glyphs/'s pictures hold the same pixels: each is
// handed over by swapping buffers, so that neither copies nor allocates
// once they have grown.
void HandOver(platform::CoverageBitmap& from, Coverage& to) {
    to.width = from.width;
    to.rows = from.rows;
    to.left = from.left;
    to.top = from.top;
    std::swap(to.values, from.coverage);
}

void HandOver(platform::OneBitBitmap& from, OneBitPicture& to) {
    to.width = from.width;
    to.rows = from.rows;
    to.left = from.left;
    to.top = from.top;
    std::swap(to.ink, from.ink);
}

void HandOver(OneBitPicture& from, platform::OneBitBitmap& to) {
    to.width = from.width;
    to.rows = from.rows;
    to.left = from.left;
    to.top = from.top;
    std::swap(to.ink, from.ink);
}

}  // namespace

bool LegibleCellChooser::Choose(platform::GlyphPort& port, int ascent, platform::OneBitBitmap& chosen) {
    if (!port.Outline(kReferenceScale, rendered_)) return false;
    HandOver(rendered_, outline_);
    const auto down = FitIntoKeptRows(port, ascent);
    if (!down) return false;
    // Every rendering moved by whole pixels, so that the hinted ones stay
    // on the grid: the outline and the one-bit picture in memory, the
    // anti-aliased candidates as the port renders them.
    outline_.top -= kReferenceScale * *down;
    if (!port.AsChosen(asked_)) return false;
    asked_.top -= *down;
    HandOver(asked_, askedPicture_);
    const auto render = [&](const CandidateRendering& how, Coverage& out) {
        if (!port.Coverage(PortHinting(how.hinting), how.right, how.up - 64 * *down, rendered_)) return false;
        HandOver(rendered_, out);
        return true;
    };
    RenderLegibleGlyph(outline_, askedPicture_, kept_, ascent, render, picture_);
    HandOver(picture_, chosen);
    return true;
}

std::optional<int> LegibleCellChooser::FitIntoKeptRows(platform::GlyphPort& port, int ascent) {
    VerticalFit fit = FitOutlineInRows(outline_, kept_, ascent);
    // Each squeeze is worked out from the ink of the rendering before and
    // brings it within a fraction of a reference pixel; the last one's
    // move is taken whatever is left.
    constexpr int kSqueezes = 4;
    double scale = 1;
    for (int squeeze = 0; squeeze < kSqueezes && fit.Squeezed(); ++squeeze) {
        scale *= fit.scale;
        port.ScaleVertically(scale);
        if (!port.Outline(kReferenceScale, rendered_)) return std::nullopt;
        HandOver(rendered_, outline_);
        fit = FitOutlineInRows(outline_, kept_, ascent);
    }
    return fit.down;
}

}  // namespace typoran
