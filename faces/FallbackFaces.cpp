#include "faces/FallbackFaces.h"

#include "platform/gdi/FontResolution.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

ChosenFallbackFaces::ChosenFallbackFaces(const GlyphStyle& style, const std::vector<std::string>& families) {
    for (const std::string& family : families) {
        auto name = platform::Utf8ToCp949(family);
        if (!name) continue;
        OwnedFont font(CreateGlyphFont(*name, style));
        std::string resolved = platform::ResolutionOf(font.get()).family;
        faces_.push_back({std::move(font), {std::move(resolved), std::move(*name)}});
    }
}

std::optional<FallbackChoice> ChosenFallbackFaces::For(CodePoint cp) const {
    for (const Face& face : faces_)
        if (platform::MatchedFaceDrawsInk(face.font.get(), cp)) return face.choice;
    return std::nullopt;
}

}  // namespace typoran
