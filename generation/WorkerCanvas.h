#pragma once
// What one worker of a conversion sets up once and draws every character
// with: the style's rendering (with a legible cell chooser of its own when
// the style asks for the legible rendering), a surface of its own with the
// style's font selected, made white again before each character.
// So each character comes out as on a fresh white surface with a font of
// its own.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "generation/GlyphRasterizer.h"
#include "generation/GlyphStyle.h"
#include "generation/LegibleCellChooser.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/TextRendering.h"

namespace typoran {

// Made and used on the worker's thread only.
class WorkerCanvas {
public:
    // `style` must outlive the canvas.
    explicit WorkerCanvas(const GlyphStyle& style);
    ~WorkerCanvas();
    WorkerCanvas(const WorkerCanvas&) = delete;
    WorkerCanvas& operator=(const WorkerCanvas&) = delete;

    // The context over the surface (kMeasuringColumns x kGlyphSize), made
    // white again, with the font of the face last selected.
    HDC Fresh() {
        surface_->ClearDrawn();
        return dc_;
    }
    const platform::Surface& surface() const { return *surface_; }
    // How the characters are drawn: the style's rendering.
    const platform::TextRendering& rendering() const { return rendering_; }

    // Selects the font of `faceName` (code page 949; empty: the style's
    // face) at the style's size and weight. Each face's font is made the
    // first time it is asked for and kept; selecting the face already
    // selected costs nothing.
    void SelectFace(const std::string& faceName);

    // The next characters are drawn `shift` from their place (a shift of
    // their range): the legible rendering judges them by the part of the
    // cell they keep then.
    void ShiftTo(POINT shift);

private:
    const GlyphStyle& style_;
    std::optional<LegibleCellChooser> chooser_;  // with the legible rendering
    platform::TextRendering rendering_;
    HDC dc_;
    std::shared_ptr<platform::Surface> surface_;
    std::vector<std::pair<std::string, HFONT>> fonts_;  // by face name; the style's first
    std::size_t selected_ = 0;
    HGDIOBJ previous_;
};

}  // namespace typoran
