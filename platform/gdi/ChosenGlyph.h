#pragma once
// A glyph drawn as a chooser above the platform decides (GlyphPort.h): the
// port over one glyph of a face, and the chosen picture as the monochrome
// bitmap the text output draws.

#include <optional>

#include "platform/gdi/GlyphPort.h"
#include "platform/gdi/GlyphRendering.h"
#include "platform/gdi/ThreadFaces.h"

namespace typoran::platform {

// Renders glyph `glyphIndex` of `face` (scalable, at its cell's size) as
// `chooser` chooses among the renderings `choices` and the port give, the
// baseline `ascent` pixels below the cell's top. Its advance is the one
// `choices` draw it with. The bitmap belongs to the calling thread until it
// renders another chosen glyph. nullopt when the chooser chose nothing:
// the caller draws the glyph as the choices say.
std::optional<RenderedGlyph> RenderChosenGlyph(ThreadFace& face, FT_UInt glyphIndex, const GlyphStyle& style,
                                               const RenderingChoices& choices, GlyphCellChooser& chooser, int ascent);

}  // namespace typoran::platform
