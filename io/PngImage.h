#pragma once
// An RGB picture in memory and the one way it leaves the program: a PNG
// file; and the one way a picture comes in: PNG data read as grey levels.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "io/Failure.h"
#include "io/OutputFile.h"

namespace typoran {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};

// Pixels in rows from the top, each row from the left, three bytes (red,
// green, blue) per pixel. x and y are pixels from the top-left corner.
class RgbCanvas {
public:
    // A width x height canvas filled with `background`. Both sizes at least 1;
    // the caller keeps them small enough to hold in memory.
    RgbCanvas(int width, int height, Rgb background);

    int width() const { return width_; }
    int height() const { return height_; }

    // The pixel at (x, y), which must lie inside the canvas.
    Rgb Pixel(int x, int y) const;
    // Paints the w x h rectangle whose top-left corner is (x, y); the parts
    // outside the canvas are left out.
    void FillRect(int x, int y, int w, int h, Rgb colour);

    // Row y, 3 * width() bytes.
    std::span<const std::uint8_t> Row(int y) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// Writes `canvas` as an 8-bit RGB PNG into `output`, without committing it.
// Gives the failure, naming the file and the reason, or nothing.
Expected<> WritePng(const RgbCanvas& canvas, OutputFile& output);

// Writes `canvas` as the PNG file `path` ("-" for standard output) through
// the durable write path: on a failure `path` keeps what it held and no
// temporary file is left.
Expected<> WritePng(const RgbCanvas& canvas, const std::filesystem::path& path,
                    Durability durability = Durability::Synced);

// Reads the PNG image in `bytes`, which must be exactly width x height
// pixels, as grey levels laid on white: any colour type, bit depth and
// interlacing; colours become grey by libpng's own conversion, and a
// transparent pixel shows the white below it. Gives width x height bytes,
// rows from the top, each from the left, 0 black to 255 white. Refuses
// anything else with a reason of a few words ("not a PNG image", "32 x 32
// pixels, not 24 x 24", "damaged: ..."). The size is checked before any
// pixel is decoded, and only the chunks that decide the pixels are read:
// text, colour profiles and the like are skipped unread. A pure function
// of `bytes`.
Expected<std::vector<std::uint8_t>> DecodeGreyPng(std::span<const std::uint8_t> bytes, int width, int height);

}  // namespace typoran
