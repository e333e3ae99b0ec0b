#pragma once
// How glyphs are rendered: kvfont's own extension of the stand-in, not a
// call of the desktop. The desktop draws every glyph one way (monochrome,
// the font's own hinting, embedded one-bit strikes where the font has
// them); kvfont lets a person choose, because no single setting suits
// every face. The choices reach the text output as an argument of its own
// (TextRendering.h); the desktop's calls draw as the defaults below.

namespace typoran::platform {

enum class Hinting {
    Native,  // the font's own hinting instructions (the desktop's way)
    Auto,    // FreeType's autohinter, forced even where the font has instructions
    Light,   // the autohinter's light mode: snapped to the pixel grid vertically only
    None,    // the outline as designed, scaled without hinting
};

struct RenderingChoices {
    Hinting hinting = Hinting::Native;
    // 0: monochrome rendering, as the desktop. 1-255: rendered anti-aliased,
    // and a pixel is ink when its coverage (0 none, 255 full) is at least
    // `threshold`.
    int threshold = 0;
    // false: bitmap strikes inside a scalable font are ignored and the
    // outlines rendered. A font of strikes only is drawn from its strikes
    // either way, having nothing else.
    bool embeddedBitmaps = true;
    // 0: a scalable font is scaled by the cell-height rule (Gdi.h), as the
    // desktop. Above 0: its em is this many pixels instead, for fonts drawn
    // on a pixel grid; the baseline lies at the cell's top plus its ascent
    // at that em. Bitmap fonts keep their strikes either way.
    int pixelSize = 0;

    friend bool operator==(const RenderingChoices&, const RenderingChoices&) = default;
};

}  // namespace typoran::platform
