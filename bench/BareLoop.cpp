// The bare FreeType loop as a program of its own: the baseline that the
// whole-process benchmark (bench/WholeProcessBench.sh) runs beside
// `kvfont make`. Usage: typoran_bare_loop FONTFILE [CELL_HEIGHT]
// Renders the conversion list once and prints a checksum of the cells and
// widths, so that nothing of the work can be left out.

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/BareFreeTypeLoop.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s FONTFILE [CELL_HEIGHT]\n", argv[0]);
        return 2;
    }
    const int cellHeight = argc == 3 ? std::atoi(argv[2]) : 24;
    const typoran::bench::BareFreeTypeLoop loop(argv[1], cellHeight);
    if (!loop.ok()) {
        std::fprintf(stderr, "%s: cannot open %s as a font\n", argv[0], argv[1]);
        return 2;
    }
    auto glyphs = std::make_unique<typoran::GlyphBuffer>();
    auto widths = std::make_unique<typoran::RenderedWidths>();
    loop.Run(*glyphs, *widths);
    std::uint64_t sum = 0;
    for (const auto& cell : glyphs->slots)
        for (const std::uint8_t byte : cell.bytes()) sum = sum * 31 + byte;
    for (const std::uint8_t width : widths->hangul) sum = sum * 31 + width;
    std::printf("%016llx\n", static_cast<unsigned long long>(sum));
    return 0;
}
