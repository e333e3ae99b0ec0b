/*
 * Holds one drawing context and a list of fonts that grows as faces are asked for, with selected_
 * as the index of the font now in the context. The fonts live until the destructor, so going back
 * to an earlier face makes nothing new.
 */
#include "generation/WorkerCanvas.h"

#include <algorithm>

namespace typoran {

// rendering_ points into chooser_, so chooser_ must stay declared before it; previous_ takes the
// font the context came with.
WorkerCanvas::WorkerCanvas(const GlyphStyle& style)
    : style_(style),
      chooser_(style.rendering.legible
                   ? std::optional<LegibleCellChooser>(std::in_place, style.rendering.kept, style.rendering.lift)
                   : std::nullopt),
      rendering_{style.rendering, chooser_ ? &*chooser_ : nullptr},
      dc_(platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize)),
      surface_(platform::SurfaceOf(dc_)),
      fonts_{{style.faceName, CreateGlyphFont(style.faceName, style)}},
      previous_(SelectObject(dc_, fonts_.front().second)) {}

WorkerCanvas::~WorkerCanvas() {
    // GDI objects must not be deleted while selected, so the first font goes back in before the
    // others go.
    SelectObject(dc_, previous_);
    for (const auto& [face, font] : fonts_) DeleteObject(font);
    ReleaseDC(nullptr, dc_);
}

void WorkerCanvas::SelectFace(const std::string& faceName) {
    const std::string& face = faceName.empty() ? style_.faceName : faceName;
    if (fonts_[selected_].first == face) return;
    const auto known = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& font) { return font.first == face; });
    if (known != fonts_.end()) {
        selected_ = std::size_t(known - fonts_.begin());
    } else {
        fonts_.emplace_back(face, CreateGlyphFont(face, style_));
        selected_ = fonts_.size() - 1;
    }
    SelectObject(dc_, fonts_[selected_].second);
}

void WorkerCanvas::ShiftTo(POINT shift) {
    // Only a rendering that keeps a part of the cell follows the shift.
    if (chooser_ && !style_.rendering.kept.Empty())
        chooser_->Keep(KeptPart::OfShift(int(shift.x), int(shift.y), kGlyphSize));
}

}  // namespace typoran
