#pragma once
// How glyphs are rendered: kvfont's own extension of the stand-in, not a
// call of the desktop. The desktop draws every glyph one way (monochrome,
// the font's own hinting, embedded one-bit strikes where the font has
// them); kvfont lets a person choose, per drawing thread, because no single
// setting suits every face. A thread that never chooses (the dialog's, its
// job's) draws as the desktop does, and so do the GDI calls' signatures:
// the choice is held by the thread, not passed through them.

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
    // true: each glyph of a scalable face is drawn as the one-bit cell,
    // among several renderings (LegibleGlyph.h), that best keeps its
    // outline's separate strokes and counters and its weight; the choices
    // above give the first of them. Glyphs without an outline are drawn as
    // the choices above say.
    bool legible = false;
    // With `legible`: the part of each character's cell that the caller
    // keeps, in pixels from the cell's top-left corner (the pen at the
    // cell's top), [left, right) x [top, bottom); the glyph and its outline
    // are judged by what lies inside. Empty (the default): all of it.
    struct KeptPart {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool Empty() const { return right <= left || bottom <= top; }
        friend bool operator==(const KeptPart&, const KeptPart&) = default;
    } kept{};

    friend bool operator==(const RenderingChoices&, const RenderingChoices&) = default;
};

// The choices that text output uses on the calling thread: the defaults
// above until a ScopedRenderingChoices says otherwise.
RenderingChoices RenderingChoicesOnThisThread();

// Sets the calling thread's choices for the scope, and puts the earlier
// ones back at its end. Scopes nest; each belongs to the thread that made it.
class ScopedRenderingChoices {
public:
    explicit ScopedRenderingChoices(const RenderingChoices& choices);
    ~ScopedRenderingChoices();
    ScopedRenderingChoices(const ScopedRenderingChoices&) = delete;
    ScopedRenderingChoices& operator=(const ScopedRenderingChoices&) = delete;

private:
    RenderingChoices previous_;
};

}  // namespace typoran::platform
