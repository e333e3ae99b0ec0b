// FontMatch without fontconfig: the stand-in's own matching over the face
// descriptions of FreeTypeFontLists.h, ranked as fontconfig ranks them for
// the same request, so that both builds draw with the same faces.
//
// The ranking, first difference first: a family name equal to the one
// asked for; covering Korean when Korean is asked for (else A-Z and a-z);
// the slant, weight and width nearest those asked for; the newer font
// revision; then the order of the installed list (folders of
// TYPORAN_FONT_DIRS in order, files by path, faces by index). The fallback
// faces for a missing character are the installed faces in this order,
// those that add no character to the faces before them (the primary one
// first) and the primary one left out: the first that has the character
// draws it.

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/gdi/FontMatch.h"
#include "platform/gdi/FreeTypeFontLists.h"
#include "platform/kernel/CodePage.h"

namespace typoran::platform {

namespace {

constexpr FT_Fixed kSyntheticShear = 13107;  // 0.2 in 16.16: the shear of a synthetic oblique

// How far `face` is from what `request` asks for, smaller first.
auto Rank(const FaceDescription& face, const FontRequest& request, const std::string& family) {
    const bool named = !family.empty() && face.Named(family);
    const bool language = request.korean ? face.korean : face.letters;
    return std::make_tuple(!named, !language, std::abs(face.slant - (request.italic ? kItalicSlant : kRomanSlant)),
                           std::abs(face.weight - (request.bold ? kBoldWeight : kRegularWeight)),
                           std::abs(face.width - kNormalWidth), -face.version);
}

// The faces of `faces` in the order of their rank, ties in list order.
std::vector<std::shared_ptr<const FaceDescription>> Ranked(std::vector<std::shared_ptr<const FaceDescription>> faces,
                                                           const FontRequest& request, const std::string& family) {
    std::stable_sort(faces.begin(), faces.end(), [&](const auto& a, const auto& b) {
        return Rank(*a, request, family) < Rank(*b, request, family);
    });
    return faces;
}

// How to draw `face` for `request`: bold asked of a face no bolder than
// medium is emboldened, italic asked of an upright face is slanted.
FaceChoice ChoiceFor(const FaceDescription& face, const FontRequest& request, const std::string& family) {
    FaceChoice choice;
    choice.file = &FontFile::Named(face.path, face.index);
    choice.family = face.families.empty() ? "" : face.families.front().first;
    for (const auto& [name, language] : face.families)
        if (!family.empty() && EqualIgnoringCase(name, family)) {
            choice.family = name;
            break;
        }
    choice.style.embolden = request.bold && face.weight <= kMediumWeight;
    if (request.italic && face.slant == kRomanSlant) {
        choice.style.slanted = true;
        choice.style.slant = FT_Matrix{0x10000, kSyntheticShear, 0, 0x10000};
    }
    return choice;
}

// The characters of the face `file` draws (installed or private); empty
// when it is neither.
std::vector<bool> CoverageOf(const FontFile* file, const FontListsLock& lock) {
    const auto same = [file](const FaceDescription& face) { return &FontFile::Named(face.path, face.index) == file; };
    for (const auto& face : lock.Installed())
        if (same(*face)) return face->coverage;
    for (const auto& [path, added] : lock.PrivateFiles())
        for (const FaceDescription& face : added.faces)
            if (same(face)) return face.coverage;
    return {};
}

}  // namespace

struct FontMatch::Fallbacks {
    struct Face {
        std::shared_ptr<const FaceDescription> description;
        FaceChoice choice;
    };
    std::vector<Face> faces;
};

FontMatch::FontMatch() = default;
FontMatch::~FontMatch() = default;

std::unique_ptr<FontMatch> FontMatch::Make(const FontRequest& request) {
    std::unique_ptr<FontMatch> match(new FontMatch);
    match->request_ = request;
    // A name that is not code page 949 text names no family.
    match->requestedFamily_ = Cp949ToUtf8(request.faceName).value_or("");
    const std::string& family = match->requestedFamily_;

    const FontListsLock lock;
    // A private font resource of that name comes first.
    std::vector<std::shared_ptr<const FaceDescription>> named;
    if (!family.empty())
        for (const auto& [path, file] : lock.PrivateFiles())
            for (const FaceDescription& face : file.faces)
                if (face.Named(family)) named.push_back(std::shared_ptr<const FaceDescription>(&face, [](auto*) {}));
    std::shared_ptr<const FaceDescription> primary;
    if (!named.empty()) {
        primary = Ranked(named, request, family).front();
        match->privateFont_ = true;
    } else if (!lock.Installed().empty()) {
        primary = Ranked(lock.Installed(), request, family).front();
    }
    if (!primary) return nullptr;
    match->primary_ = ChoiceFor(*primary, request, family);
    match->substitute_ = family.empty() || !primary->Named(family);
    return match;
}

const FontMatch::Fallbacks& FontMatch::SortedFallbacks() const {
    std::call_once(sorted_once_, [this] {
        auto fallbacks = std::make_unique<Fallbacks>();
        const FontListsLock lock;
        // Trimmed as fontconfig trims its sorted list: a face that adds no
        // character to those before it (the primary one first) is left out,
        // so that a character another face of the family draws empty is
        // not asked of a face just like it.
        std::vector<bool> covered = CoverageOf(primary_.file, lock);
        covered.resize(0x10000, false);
        for (auto& face : Ranked(lock.Installed(), request_, requestedFamily_)) {
            const FaceChoice choice = ChoiceFor(*face, request_, requestedFamily_);
            bool adds = false;
            for (std::size_t c = 0; c < face->coverage.size(); ++c)
                if (face->coverage[c] && !covered[c]) covered[c] = adds = true;
            // The primary face was asked already.
            if (adds && choice.file != primary_.file) fallbacks->faces.push_back({std::move(face), choice});
        }
        fallbacks_ = std::move(fallbacks);
    });
    return *fallbacks_;
}

const FaceChoice* FontMatch::FallbackFor(char32_t codePoint) const {
    // The list is fixed once sorted and a description is only read, so this
    // search takes no lock.
    for (const auto& fallback : SortedFallbacks().faces)
        if (fallback.description->Has(codePoint)) return &fallback.choice;
    return nullptr;
}

}  // namespace typoran::platform
