#include "platform/gdi/FontMatch.h"

#include <map>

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

std::unique_ptr<FontMatch> FontMatch::Make(const FontRequest& request, const FontConfigLock& lock) {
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

void FontMatch::SortFallbacks() const {
    const FontConfigLock lock;
    const FcPatternHandle pattern = ConfiguredPattern(request_, requestedFamily_, lock);
    if (!pattern) return;
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no character to those before it is left out.
    sorted_.reset(FcFontSort(lock.Config(), pattern.get(), FcTrue, nullptr, &result));
    if (!sorted_) return;
    for (int i = 0; i < sorted_->nfont; ++i) {
        const FcPattern* font = sorted_->fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || charset == nullptr) continue;
        const char* file = PatternString(font, FC_FILE);
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The primary face was asked already.
        if (file == nullptr || &FontFile::Named(file, index) == primary_.file) continue;
        auto fallback = std::make_unique<Fallback>();
        fallback->font = font;
        fallback->charset = charset;
        fallbacks_.push_back(std::move(fallback));
    }
}

const FaceChoice& FontMatch::Prepare(Fallback& fallback) const {
    std::call_once(fallback.prepared, [&] {
        const FontConfigLock lock;
        const FcPatternHandle pattern = ConfiguredPattern(request_, requestedFamily_, lock);
        const FcPatternHandle prepared(
            pattern ? FcFontRenderPrepare(lock.Config(), pattern.get(), const_cast<FcPattern*>(fallback.font))
                    : nullptr);
        fallback.choice = ChoiceFor(prepared ? prepared.get() : fallback.font, request_);
    });
    return fallback.choice;
}

const FaceChoice* FontMatch::FallbackFor(char32_t codePoint) const {
    std::call_once(sorted_once_, [this] { SortFallbacks(); });
    // The list is fixed from here on and a character set is only read, so
    // this search takes no lock.
    for (const auto& fallback : fallbacks_)
        if (FcCharSetHasChar(fallback->charset, FcChar32(codePoint))) return &Prepare(*fallback);
    return nullptr;
}

std::shared_ptr<const FontMatch> MatchFont(const FontRequest& request) {
    struct Cache {
        std::mutex mutex;
        // By the private fonts' generation too: adding or removing one
        // changes what a name matches.
        std::map<std::pair<FontRequest, std::uint64_t>, std::shared_ptr<const FontMatch>> matches;
    };
    // Never destroyed: threads still drawing at exit use it.
    static Cache* cache = new Cache;
    // The thread's last request is looked at first, without a lock: the
    // rasterizer asks for the same one thousands of times from several
    // threads. Matches never leave the cache, so the memo stays valid.
    thread_local FontRequest lastRequest;
    thread_local std::uint64_t lastGeneration = 0;
    thread_local std::shared_ptr<const FontMatch> lastMatch;
    const std::uint64_t generation = PrivateFontsGeneration();
    if (lastMatch && request == lastRequest && generation == lastGeneration) return lastMatch;

    const auto key = std::make_pair(request, generation);
    const auto cached = [&]() -> std::shared_ptr<const FontMatch> {
        std::lock_guard lock(cache->mutex);
        const auto it = cache->matches.find(key);
        return it == cache->matches.end() ? nullptr : it->second;
    };
    std::shared_ptr<const FontMatch> match = cached();
    if (!match) {
        // Matched outside the cache's lock, so that drawing with fonts
        // already matched never waits for fontconfig, but stored before
        // fontconfig's lock is let go: threads that ask for the same
        // request at once (kvfont's workers at their start) wait for the
        // first one's match and take it, rather than each matching again.
        const FontConfigLock lock;
        match = cached();
        if (!match) {
            std::shared_ptr<const FontMatch> made = FontMatch::Make(request, lock);
            if (!made) return nullptr;
            std::lock_guard stored(cache->mutex);
            match = cache->matches.try_emplace(key, std::move(made)).first->second;
        }
    }
    lastRequest = request;
    lastGeneration = generation;
    lastMatch = match;
    return match;
}

}  // namespace typoran::platform
