#pragma once
// What one worker of kvfont's conversions sets up once and draws every
// character with: the conversion's rendering choices on its thread, a
// surface of its own with the conversion's font selected, made white again
// before each character. So each character comes out as on a fresh white
// surface with a font of its own.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generation/BatchConversion.h"
#include "generation/GlyphRasterizer.h"
#include "platform/gdi/RenderingChoices.h"
#include "platform/gdi/Surface.h"

namespace typoran {

// Made and used on the worker's thread only.
class WorkerCanvas {
public:
    // `conversion` must outlive the canvas.
    explicit WorkerCanvas(const BatchConversion& conversion);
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

    // Selects the font of `faceName` (code page 949; empty: the
    // conversion's face) at the conversion's size and weight. Each face's
    // font is made the first time it is asked for and kept; selecting the
    // face already selected costs nothing.
    void SelectFace(const std::string& faceName);

    // The rasterizer's context for the conversion list: the canvas at the
    // surface's top-left corner, the conversion's font selected (no other
    // face may be selected while it is used).
    RasterizerContext Context(const CharStringTable& strings, GlyphBuffer& glyphs, RenderedWidths& widths);

private:
    const BatchConversion& conversion_;
    // The choices are the drawing thread's, so every worker makes them.
    const platform::ScopedRenderingChoices choices_;
    HDC dc_;
    std::shared_ptr<platform::Surface> surface_;
    std::vector<std::pair<std::string, HFONT>> fonts_;  // by face name; the conversion's first
    std::size_t selected_ = 0;
    HGDIOBJ previous_;
};

}  // namespace typoran
