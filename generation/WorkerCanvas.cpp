#include "generation/WorkerCanvas.h"

#include <algorithm>

namespace typoran {

WorkerCanvas::WorkerCanvas(const BatchConversion& conversion)
    : conversion_(conversion),
      choices_(conversion.rendering),
      dc_(platform::CreateSurfaceDC(kMeasuringColumns, kGlyphSize)),
      surface_(platform::SurfaceOf(dc_)),
      fonts_{{conversion.faceName,
              CreateGenerationFont(conversion.faceName, conversion.sizeIndex, conversion.weightIndex)}},
      previous_(SelectObject(dc_, fonts_.front().second)) {}

WorkerCanvas::~WorkerCanvas() {
    SelectObject(dc_, previous_);
    for (const auto& [face, font] : fonts_) DeleteObject(font);
    ReleaseDC(nullptr, dc_);
}

void WorkerCanvas::SelectFace(const std::string& faceName) {
    const std::string& face = faceName.empty() ? conversion_.faceName : faceName;
    if (fonts_[selected_].first == face) return;
    const auto known = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& font) { return font.first == face; });
    if (known != fonts_.end()) {
        selected_ = std::size_t(known - fonts_.begin());
    } else {
        fonts_.emplace_back(face, CreateGenerationFont(face, conversion_.sizeIndex, conversion_.weightIndex));
        selected_ = fonts_.size() - 1;
    }
    SelectObject(dc_, fonts_[selected_].second);
}

RasterizerContext WorkerCanvas::Context(const CharStringTable& strings, GlyphBuffer& glyphs, RenderedWidths& widths) {
    SelectFace({});
    RasterizerContext context{
        conversion_.faceName,
        conversion_.sizeIndex,
        conversion_.weightIndex,
        POINT{0, 0},
        [this] { return Fresh(); },
        [](HDC) {},
        {},
        strings,
        glyphs,
        widths,
        conversion_.glyphShift,
    };
    context.fontSelected = true;
    context.canvasSurface = surface_.get();
    return context;
}

}  // namespace typoran
