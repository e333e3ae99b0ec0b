#include "platform/gdi/FontMatch.h"

#include "platform/gdi/PrivateFonts.h"
#include "platform/kernel/CodePage.h"

namespace typoran::platform {

namespace {

constexpr double kSyntheticSlant = 0.2;  // fontconfig's own shear for a synthetic oblique

FT_Fixed ToFixed(double value) { return FT_Fixed(value * 65536.0 + (value < 0 ? -0.5 : 0.5)); }

// How to draw a font fontconfig prepared for the request: its file and the
// synthesis its configuration asks for. Where the configuration says
// nothing (one without fontconfig's synthetic rules, such as the tests'),
// the desktop's rule applies: bold asked of a face no bolder than medium is
// emboldened, italic asked of an upright face is slanted.
FaceChoice ChoiceFor(const FcPattern* prepared, const FontRequest& request) {
    FaceChoice choice;
    const char* file = PatternString(prepared, FC_FILE);
    int index = 0;
    FcPatternGetInteger(prepared, FC_INDEX, 0, &index);
    choice.file = &FontFile::Named(file ? file : "", index);
    const char* family = PatternString(prepared, FC_FAMILY);
    choice.family = family ? family : "";

    FcBool embolden = FcFalse;
    if (FcPatternGetBool(prepared, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) {
        choice.style.embolden = embolden != FcFalse;
    } else {
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(prepared, FC_WEIGHT, 0, &weight);
        choice.style.embolden = request.bold && weight <= FC_WEIGHT_MEDIUM;
    }

    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(prepared, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr) {
        choice.style.slant =
            FT_Matrix{ToFixed(matrix->xx), ToFixed(matrix->xy), ToFixed(matrix->yx), ToFixed(matrix->yy)};
        choice.style.slanted = choice.style.slant.xx != 0x10000 || choice.style.slant.xy != 0 ||
                               choice.style.slant.yx != 0 || choice.style.slant.yy != 0x10000;
    } else {
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(prepared, FC_SLANT, 0, &slant);
        if (request.italic && slant == FC_SLANT_ROMAN) {
            choice.style.slanted = true;
            choice.style.slant = FT_Matrix{0x10000, ToFixed(kSyntheticSlant), 0, 0x10000};
        }
    }
    return choice;
}

// The request as fontconfig asks for it: the family, weight, slant and
// language, with the configuration's substitutions and defaults applied.
FcPatternHandle ConfiguredPattern(const FontRequest& request, const std::string& family, const FontConfigLock& lock) {
    if (lock.Config() == nullptr) return nullptr;
    FcPatternHandle pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    if (!family.empty()) FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (request.korean) FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    if (!FcConfigSubstitute(lock.Config(), pattern.get(), FcMatchPattern)) return nullptr;
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

}  // namespace

namespace {

// One face of the sorted fallback list.
struct FallbackFace {
    const FcPattern* font;     // in the sorted set
    const FcCharSet* charset;  // the font's, in the sorted set
    std::once_flag prepared;
    FaceChoice choice;  // set once, under `prepared`
};

}  // namespace

struct FontMatch::Fallbacks {
    FcFontSetHandle sorted;
    std::vector<std::unique_ptr<FallbackFace>> faces;
};

FontMatch::FontMatch() = default;
FontMatch::~FontMatch() = default;

// The request alone is kept, not fontconfig's pattern for it: a pattern
// reaches its values through offsets, not pointers, so one that lives to
// the end of the run looks like a leak to the leak checker.
std::unique_ptr<FontMatch> FontMatch::Make(const FontRequest& request) {
    const FontConfigLock lock;
    if (lock.Config() == nullptr) return nullptr;
    std::unique_ptr<FontMatch> match(new FontMatch);
    match->request_ = request;
    // A name that is not code page 949 text names no family.
    match->requestedFamily_ = Cp949ToUtf8(request.faceName).value_or("");

    const FcPatternHandle pattern = ConfiguredPattern(request, match->requestedFamily_, lock);
    if (!pattern) return nullptr;
    const auto* name = reinterpret_cast<const FcChar8*>(match->requestedFamily_.c_str());

    FcResult result = FcResultNoMatch;
    // A private font resource of that name comes first. FcFontMatch gives
    // the font already prepared for the request (FcFontRenderPrepare): with
    // the configuration's synthesis applied; so does the private match.
    FcPatternHandle matched = MatchPrivateFace(pattern.get(), match->requestedFamily_, lock);
    match->privateFont_ = matched != nullptr;
    if (!matched) matched.reset(FcFontMatch(lock.Config(), pattern.get(), &result));
    if (!matched || PatternString(matched.get(), FC_FILE) == nullptr) return nullptr;
    match->primary_ = ChoiceFor(matched.get(), request);

    // The requested name is installed when it is one of the matched
    // family's names; the family is then reported under that name.
    for (int n = 0;; ++n) {
        const char* family = PatternString(matched.get(), FC_FAMILY, n);
        if (family == nullptr) break;
        if (!match->requestedFamily_.empty() &&
            FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(family), name) == 0) {
            match->substitute_ = false;
            match->primary_.family = family;
            break;
        }
    }
    return match;
}

const FontMatch::Fallbacks& FontMatch::SortedFallbacks() const {
    std::call_once(sorted_once_, [this] {
        fallbacks_ = std::make_unique<Fallbacks>();
        const FontConfigLock lock;
        const FcPatternHandle pattern = ConfiguredPattern(request_, requestedFamily_, lock);
        if (!pattern) return;
        FcResult result = FcResultNoMatch;
        // Trimmed: a font that adds no character to those before it is left out.
        fallbacks_->sorted.reset(FcFontSort(lock.Config(), pattern.get(), FcTrue, nullptr, &result));
        if (!fallbacks_->sorted) return;
        for (int i = 0; i < fallbacks_->sorted->nfont; ++i) {
            const FcPattern* font = fallbacks_->sorted->fonts[i];
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) continue;
            const char* file = PatternString(font, FC_FILE);
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            // The primary face was asked already.
            if (file == nullptr || &FontFile::Named(file, index) == primary_.file) continue;
            auto fallback = std::make_unique<FallbackFace>();
            fallback->font = font;
            fallback->charset = charset;
            fallbacks_->faces.push_back(std::move(fallback));
        }
    });
    return *fallbacks_;
}

namespace {

// The fallback face prepared for drawing `request`, once.
const FaceChoice& Prepare(FallbackFace& fallback, const FontRequest& request, const std::string& requestedFamily) {
    std::call_once(fallback.prepared, [&] {
        const FontConfigLock lock;
        const FcPatternHandle pattern = ConfiguredPattern(request, requestedFamily, lock);
        const FcPatternHandle prepared(
            pattern ? FcFontRenderPrepare(lock.Config(), pattern.get(), const_cast<FcPattern*>(fallback.font))
                    : nullptr);
        fallback.choice = ChoiceFor(prepared ? prepared.get() : fallback.font, request);
    });
    return fallback.choice;
}

}  // namespace

const FaceChoice* FontMatch::FallbackFor(char32_t codePoint) const {
    // The list is fixed once sorted and a character set is only read, so
    // this search takes no lock.
    for (const auto& fallback : SortedFallbacks().faces)
        if (FcCharSetHasChar(fallback->charset, FcChar32(codePoint)))
            return &Prepare(*fallback, request_, requestedFamily_);
    return nullptr;
}

}  // namespace typoran::platform
