#pragma once
// The topology of a one-bit picture: how many separate pieces of ink it
// has and how many holes. Two ink pixels belong to one piece when a chain
// of ink pixels joins them, each touching the next at a side or a corner
// (8-connected); a hole is a region of background pixels joined at their
// sides (4-connected) that does not reach the picture's border. Counting
// them on a glyph and on its outline tells whether strokes ran together
// or a counter filled in.

#include <cstdint>
#include <span>
#include <vector>

namespace typoran {

struct PictureTopology {
    int pieces = 0;
    int holes = 0;
    friend bool operator==(const PictureTopology&, const PictureTopology&) = default;
};

// The topology of the `width` x `height` picture `ink` (one byte a pixel,
// rows from the top, non-zero for ink). Pieces and holes of fewer than
// `smallest` pixels are not counted (1 counts every one). The working
// memory is kept by the calling thread, so that a caller counting many
// pictures allocates once; `scratch` is no longer used.
PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest,
                              std::vector<std::int32_t>& scratch);

// The same with working memory of its own.
PictureTopology CountTopology(std::span<const std::uint8_t> ink, int width, int height, int smallest = 1);

}  // namespace typoran
