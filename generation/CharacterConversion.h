#pragma once
// A list of characters drawn and read back, one glyph for each: by several
// workers at once, each on a surface of its own made white again before
// every character and with its fonts made once (kvfont, the page); or one
// after another on the dialog's own window, with a font made for every
// character and the dialog's step between each cell and its width. Either
// way each character comes out as on a fresh white surface with a font of
// its own, whatever the number of workers.

#include <functional>
#include <span>
#include <vector>

#include "generation/CharacterToDraw.h"
#include "generation/ConversionWorkers.h"
#include "generation/GlyphRasterizer.h"
#include "generation/GlyphStyle.h"

namespace typoran {

// The dialog's canvas: its own window's client area.
struct WindowCanvas {
    // Gives a drawing context for the window, and takes it back.
    std::function<HDC()> getContext;
    std::function<void(HDC)> releaseContext;
    // The top-left corner of the canvas in the window's client area, pixels.
    POINT origin{0, 0};
    // Runs between sampling a cell and measuring its width; may be empty.
    std::function<void()> step;
};

struct ConversionRun {
    int workers = 1;            // at least 1
    WorkerStart startWorker{};  // empty: std::thread
    // Called on the calling thread at most ten times a second with the
    // number of characters done; may be empty.
    std::function<void(int done)> progress;
    // Asked before each chunk of characters (on the workers' threads, so it
    // must be safe to call from any thread) or, on a window, before each
    // character; true stops the run. May be empty.
    std::function<bool()> cancelled;
    // Not null: the characters are drawn on this window, one after another
    // on the calling thread; `workers` is not used.
    const WindowCanvas* window = nullptr;
    // Shift i is character i's, instead of the style's; empty: the style's
    // for every character. The caller keeps it alive for the run.
    std::span<const POINT> shifts;
};

struct DrawnCharacters {
    std::vector<DrawnGlyph> glyphs;  // glyph i is character i's
    // The workers that drew: from 1 to ConversionRun::workers (1 being the
    // calling thread when no thread could be started); fewer when the
    // system could not start that many threads.
    int workers = 1;
    bool cancelled = false;  // the run was stopped; the glyphs are not all drawn
};

// Draws every character of `characters` in `style` (its face unless the
// character names another, its shift unless the run gives each its own)
// and reads each back (ReadCharacter). With
// workers, a thread that cannot be started, or one that runs short of
// memory, leaves its share to the others (RunWorkers), and an exception
// thrown while drawing (std::bad_alloc when the last worker ran short too)
// is rethrown here once every worker has stopped. Returns when every character is done or
// the run was cancelled.
DrawnCharacters ConvertCharacters(const GlyphStyle& style, std::span<const CharacterToDraw> characters,
                                  const ConversionRun& run);

}  // namespace typoran
