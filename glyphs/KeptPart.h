#pragma once
// The part of a character's cell that the caller keeps, for the legible
// rendering (LegibleGlyph.h): a glyph drawn shifted in its cell loses what
// the cell's edges cut off, so it and its outline are judged by what lies
// inside.

namespace typoran {

// In pixels from the cell's top-left corner (the pen at the cell's top),
// [left, right) x [top, bottom). Empty (the default): all of it.
struct KeptPart {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
    friend bool operator==(const KeptPart&, const KeptPart&) = default;

    // The cell's part that a glyph drawn `right` and `down` pixels from its
    // place keeps: the cell, seen from the glyph.
    static KeptPart OfShift(int right, int down, int side) { return {-right, -down, side - right, side - down}; }
};

}  // namespace typoran
