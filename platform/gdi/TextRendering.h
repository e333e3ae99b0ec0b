#pragma once
// Text output with rendering choices: kvfont's own extension of the
// stand-in's TextOutA and TextOutW (Gdi.h). The desktop's calls draw as
// the desktop does; these take the choices, and a chooser of each glyph's
// picture, as an argument, and are otherwise the same calls.

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GlyphPort.h"
#include "platform/gdi/RenderingChoices.h"

namespace typoran::platform {

struct TextRendering {
    RenderingChoices choices;  // the defaults: as the desktop
    // Not null: every glyph of a scalable face is drawn as the chooser
    // decides (GlyphPort.h), the others as `choices` say. It must outlive
    // the call and is used on the calling thread.
    GlyphCellChooser* chooser = nullptr;
};

// TextOutA and TextOutW drawing as `rendering` says.
BOOL TextOutA(HDC context, int x, int y, LPCSTR bytes, int count, const TextRendering& rendering);
BOOL TextOutW(HDC context, int x, int y, const WCHAR* units, int count, const TextRendering& rendering);

}  // namespace typoran::platform
