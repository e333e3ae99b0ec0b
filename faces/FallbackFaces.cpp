/*
 * Decides which face draws a character in place of the converted one. The constructor opens the
 * user's families, and For tries these first, whatever the character. A Latin letter goes further:
 * For opens the converted face, asks which family the desktop would fall back to, and searches the
 * installed families unless that one already looks like the converted face. The converted face and
 * the installed list are opened on first need and kept, so For changes the object although it is
 * const.
 */
#include "faces/FallbackFaces.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "faces/InstalledFaces.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

namespace {

// Words of family names that say how their letters end; the first list
// is looked at first, so that "Sans Serif" is a sans.
constexpr std::array<std::string_view, 7> kSansWords{"sans", "gothic", "dotum", "gulim", "고딕", "돋움", "굴림"};
constexpr std::array<std::string_view, 6> kSerifWords{"serif", "myeongjo", "mincho", "batang", "명조", "바탕"};

std::string Lowered(std::string text) {
    // The cast keeps UTF-8 bytes above 0x7F from reaching tolower as negative values, which would
    // be undefined behaviour.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

template <std::size_t N>
bool HasWord(const std::string& name, const std::array<std::string_view, N>& words) {
    // A word counts anywhere in the name, even inside a longer one: "nanumgothic" holds "gothic".
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

}  // namespace

LetterStyle LetterStyleOf(const platform::FontResolution& face) {
    const std::string name = Lowered(face.family);
    if (HasWord(name, kSansWords)) return LetterStyle::Sans;
    if (HasWord(name, kSerifWords)) return LetterStyle::Serif;
    // PANOSE for Latin text: serif styles 2 (cove) to 10 (triangle), then
    // 11 to 15 (normal, obtuse and perpendicular sans, flared, rounded).
    const int serifStyle = face.panose[1];
    if (face.panose[0] == 2 && serifStyle >= 2 && serifStyle <= 10) return LetterStyle::Serif;
    if (face.panose[0] == 2 && serifStyle >= 11 && serifStyle <= 15) return LetterStyle::Sans;
    // The class is the high byte and the subclass the low one: 0x0805 gives 8, a sans.
    const int ibmClass = face.familyClass >> 8;
    if (ibmClass >= 1 && ibmClass <= 7) return LetterStyle::Serif;
    if (ibmClass == 8) return LetterStyle::Sans;
    return LetterStyle::Unknown;
}

bool IsLatinLetter(CodePoint cp) {
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == 0x00AA || cp == 0x00BA) return true;
    if (cp >= 0x00C0 && cp <= 0x024F) return cp != 0x00D7 && cp != 0x00F7;  // not × and ÷
    return (cp >= 0x1E00 && cp <= 0x1EFF) || (cp >= 0x2C60 && cp <= 0x2C7F) || (cp >= 0xA720 && cp <= 0xA7FF) ||
           (cp >= 0xAB30 && cp <= 0xAB6F) || (cp >= 0xFB00 && cp <= 0xFB06);
}

ChosenFallbackFaces::ChosenFallbackFaces(const GlyphStyle& style, const std::vector<std::string>& families)
    : style_(style) {
    for (const std::string& family : families) {
        auto name = platform::Utf8ToCp949(family);
        if (!name) continue;
        OwnedFont font(CreateGlyphFont(*name, style));
        platform::FontResolution resolution = platform::ResolutionOf(font.get());
        faces_.push_back({std::move(font), {resolution.family, std::move(*name)}, resolution});
    }
}

// Reads convertedResolution_, so For must have opened the converted face first. Weight classes 400
// and 500 still match, 400 and 700 do not, and a class of 0 on either side skips that test. When
// the converted face's style is Unknown any style will do, but when it is known a face of Unknown
// style is refused.
bool ChosenFallbackFaces::LooksLikeConverted(const platform::FontResolution& face) const {
    const platform::FontResolution& converted = convertedResolution_;
    if (face.emboldened != converted.emboldened) return false;
    if (face.weightClass != 0 && converted.weightClass != 0 && std::abs(face.weightClass - converted.weightClass) > 100)
        return false;
    const LetterStyle wanted = LetterStyleOf(converted);
    return wanted == LetterStyle::Unknown || LetterStyleOf(face) == wanted;
}

const std::vector<ChosenFallbackFaces::Face>& ChosenFallbackFaces::InstalledInStyle() const {
    if (!installed_) {
        installed_.emplace();
        for (const std::string& family : InstalledFaceNames()) {
            auto name = platform::Utf8ToCp949(family);
            if (!name) continue;
            OwnedFont font(CreateGlyphFont(*name, style_));
            platform::FontResolution resolution = platform::ResolutionOf(font.get());
            // A name the desktop matched to another family is that family,
            // which comes under its own name.
            if (resolution.substitute || resolution.file.empty()) continue;
            // Braced initialisers run left to right, so the family is copied out before the
            // resolution is moved.
            installed_->push_back({std::move(font), {resolution.family, std::move(*name)}, std::move(resolution)});
        }
    }
    return *installed_;
}

std::optional<FallbackChoice> ChosenFallbackFaces::For(CodePoint cp) const {
    for (const Face& face : faces_)
        if (platform::MatchedFaceDrawsInk(face.font.get(), cp)) return face.choice;
    if (!IsLatinLetter(cp)) return std::nullopt;

    if (!converted_) {
        converted_.emplace(CreateGlyphFont(style_.faceName, style_));
        convertedResolution_ = platform::ResolutionOf(converted_->get());
    }
    const std::string desktops = platform::FallbackFamilyFor(converted_->get(), cp);
    // When the desktop's face already matches, the letter is left to it. A family that does not
    // match, or is not in the list, leads to the search below.
    for (const Face& face : InstalledInStyle())
        if (face.choice.family == desktops) {
            if (LooksLikeConverted(face.resolution)) return std::nullopt;
            break;
        }
    // The converted family is passed over, and the ink test is made only on faces that look right.
    for (const Face& face : InstalledInStyle())
        if (face.choice.family != convertedResolution_.family && LooksLikeConverted(face.resolution) &&
            platform::MatchedFaceDrawsInk(face.font.get(), cp))
            return face.choice;
    return std::nullopt;
}

}  // namespace typoran
