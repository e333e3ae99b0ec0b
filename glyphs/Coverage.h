#pragma once
// The two pictures of a glyph that glyphs/ decides and judges: grey
// coverage, as an outline is rendered anti-aliased, and one bit a pixel,
// as a cell is drawn. Both are placed as a glyph is drawn, relative to the
// pen on the baseline, and both hold their pixels themselves (plain
// values: whoever fills one owns it).

#include <cstdint>
#include <vector>

namespace typoran {

// `width` x `rows` bytes of coverage, rows from the top: 0 for none up to
// 255 for full. `left` is the pixels from the pen right to column 0, `top`
// the pixels from the baseline up to the top of row 0, both at the
// picture's own scale (a reference at 8 times has them at 8 times).
struct Coverage {
    int width = 0;
    int rows = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> values;
};

// `width` x `rows` bytes, rows from the top, non-zero for ink; placed as
// Coverage is.
struct OneBitPicture {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> ink;
};

}  // namespace typoran
