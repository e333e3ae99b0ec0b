/*
 * Draws a list of characters and reads each back into the result slot of the same index, so the
 * order in which workers finish does not matter. A run with a window takes the characters one by
 * one on the calling thread; otherwise RunWorkers shares them out in chunks, and each worker draws
 * on a canvas of its own. Either path can stop early, leaving the remaining slots as resize made
 * them.
 */
#include "generation/CharacterConversion.h"

#include <atomic>

#include "generation/WorkerCanvas.h"

namespace typoran {

namespace {

// One after another on the window: a context and a font of its own for
// every character, as the dialog's job has always drawn.
void ConvertOnWindow(const GlyphStyle& style, std::span<const CharacterToDraw> characters, const ConversionRun& run,
                     DrawnCharacters& result) {
    const WindowCanvas& window = *run.window;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        // Asked before a context is taken, so a stop leaves nothing to release.
        if (run.cancelled && run.cancelled()) {
            result.cancelled = true;
            return;
        }
        const CharacterToDraw& character = characters[i];
        HDC dc = window.getContext();
        HFONT font = CreateGlyphFont(character.faceName.empty() ? style.faceName : character.faceName, style);
        HGDIOBJ previous = SelectObject(dc, font);
        const POINT shift = run.shifts.empty() ? style.shift : run.shifts[i];
        DrawCharacter(dc, POINT{window.origin.x + shift.x, window.origin.y + shift.y}, character);
        // GDI does not delete a font properly while a context still holds it, so the previous one
        // goes back first.
        SelectObject(dc, previous);
        DeleteObject(font);
        result.glyphs[i] = ReadCharacter(CanvasPlace{dc, window.origin}, window.step);
        window.releaseContext(dc);
    }
}

}  // namespace

DrawnCharacters ConvertCharacters(const GlyphStyle& style, std::span<const CharacterToDraw> characters,
                                  const ConversionRun& run) {
    DrawnCharacters result;
    result.glyphs.resize(characters.size());
    if (run.window != nullptr) {
        ConvertOnWindow(style, characters, run, result);
        return result;
    }
    // Set by a worker that sees the stop; the others ask for themselves before their next chunk,
    // so chunks already begun are finished.
    std::atomic<bool> cancelled{false};
    // Each glyph belongs to the one worker that took its chunk.
    const auto work = [&](WorkerChunks& chunks) {
        WorkerCanvas canvas(style);
        while (const auto chunk = chunks.Next()) {
            if (run.cancelled && run.cancelled()) {
                cancelled.store(true);
                return;
            }
            for (int i = chunk->first; i < chunk->last; ++i) {
                const CharacterToDraw& character = characters[std::size_t(i)];
                canvas.SelectFace(character.faceName);
                // Shifts, when given, are indexed like the characters and need at least as many
                // entries.
                const POINT shift = run.shifts.empty() ? style.shift : run.shifts[std::size_t(i)];
                if (!run.shifts.empty()) canvas.ShiftTo(shift);
                DrawCharacter(canvas.Fresh(), shift, character, canvas.rendering());
                result.glyphs[std::size_t(i)] = ReadGlyph(canvas.surface());
            }
        }
    };
    result.workers = RunWorkers(run.workers, run.startWorker, int(characters.size()), work, run.progress);
    result.cancelled = cancelled.load();
    return result;
}

}  // namespace typoran
