#pragma once
// What a font request resolves to: the face that draws it, whether that
// face's family has the name asked for, and the fallback faces for the
// characters it lacks. Two matchings implement it: fontconfig's
// (FontMatch.cpp) and the stand-in's own over FreeType, for a build
// without fontconfig (OwnFontMatch.cpp); the cache is shared
// (FontMatchCache.cpp).
//
// Matching costs milliseconds and the rasterizer makes a new font for each
// of thousands of characters, so each request is matched once for the
// whole process (MatchFont) and the result is shared, immutable, by every
// font handle and thread that asks for it. Its fallback list is built the
// first time a character is missing, also once.

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/FontFiles.h"
#include "platform/gdi/GlyphRendering.h"

namespace typoran::platform {

// The parts of a LOGFONTA that choose a face.
struct FontRequest {
    std::string faceName;  // code page 949, as in the LOGFONTA
    bool bold = false;     // weight 700 or more
    bool italic = false;
    bool korean = false;  // HANGUL_CHARSET: ask for a face that covers Korean
    // The order of the match cache's keys (by hand: libc++ 14, the browser
    // build's, has no three-way comparison of strings).
    bool operator<(const FontRequest& other) const {
        return std::tie(faceName, bold, italic, korean) <
               std::tie(other.faceName, other.bold, other.italic, other.korean);
    }
    bool operator==(const FontRequest&) const = default;
};

// A face chosen to draw with.
struct FaceChoice {
    const FontFile* file = nullptr;
    std::string family;  // UTF-8
    GlyphStyle style;    // synthetic bold and slant
};

class FontMatch {
public:
    // Matches `request` (MatchFont calls it, once per request); nullptr
    // when no font at all is found.
    static std::unique_ptr<FontMatch> Make(const FontRequest& request);
    ~FontMatch();
    FontMatch(const FontMatch&) = delete;
    FontMatch& operator=(const FontMatch&) = delete;

    const FaceChoice& primary() const { return primary_; }
    const std::string& requestedFamily() const { return requestedFamily_; }  // UTF-8
    bool substitute() const { return substitute_; }
    // The primary face is a private font resource (PrivateFonts.h).
    bool privateFont() const { return privateFont_; }

    // The face that should draw `codePoint` when the primary face lacks it:
    // the first face of the request's sorted fallback list whose character
    // set has it; nullptr when no installed face has it.
    const FaceChoice* FallbackFor(char32_t codePoint) const;

private:
    // The matching's own fallback list, made the first time a character
    // is missing.
    struct Fallbacks;

    FontMatch();
    const Fallbacks& SortedFallbacks() const;

    FontRequest request_;
    FaceChoice primary_;
    std::string requestedFamily_;
    bool substitute_ = true;
    bool privateFont_ = false;

    mutable std::once_flag sorted_once_;
    mutable std::unique_ptr<Fallbacks> fallbacks_;
};

// The shared match for `request`, made on first use; nullptr when no font
// at all is found.
std::shared_ptr<const FontMatch> MatchFont(const FontRequest& request);

}  // namespace typoran::platform
