#pragma once
// What a font request resolves to with fontconfig: the face that draws it,
// whether that face's family has the name asked for, and fontconfig's
// fallback faces for the characters it lacks.
//
// Matching costs milliseconds and the rasterizer makes a new font for each
// of thousands of characters, so each request is matched once for the
// whole process (MatchFont) and the result is shared, immutable, by every
// font handle and thread that asks for it. Its fallback list is built the
// first time a character is missing, also once.

#include <compare>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/FontConfigHandles.h"
#include "platform/gdi/FontFiles.h"
#include "platform/gdi/GlyphRendering.h"

namespace typoran::platform {

// The parts of a LOGFONTA that choose a face.
struct FontRequest {
    std::string faceName;  // code page 949, as in the LOGFONTA
    bool bold = false;     // weight 700 or more
    bool italic = false;
    bool korean = false;  // HANGUL_CHARSET: ask for a face that covers Korean
    auto operator<=>(const FontRequest&) const = default;
};

// A face chosen to draw with.
struct FaceChoice {
    const FontFile* file = nullptr;
    std::string family;  // UTF-8
    GlyphStyle style;    // synthetic bold and slant
};

class FontMatch {
public:
    // Matches `request` (under the fontconfig lock the caller holds);
    // nullptr when fontconfig finds no font at all.
    static std::unique_ptr<FontMatch> Make(const FontRequest& request, const FontConfigLock& lock);

    const FaceChoice& primary() const { return primary_; }
    const std::string& requestedFamily() const { return requestedFamily_; }  // UTF-8
    bool substitute() const { return substitute_; }
    // The primary face is a private font resource (PrivateFonts.h).
    bool privateFont() const { return privateFont_; }

    // The face that should draw `codePoint` when the primary face lacks it:
    // the first face of fontconfig's sorted fallback list for the request
    // whose character set has it; nullptr when no installed face has it.
    const FaceChoice* FallbackFor(char32_t codePoint) const;

private:
    struct Fallback {
        const FcPattern* font;     // in sorted_
        const FcCharSet* charset;  // the font's, in sorted_
        std::once_flag prepared;
        FaceChoice choice;  // set once, under `prepared`
    };

    FontMatch() = default;
    void SortFallbacks() const;
    const FaceChoice& Prepare(Fallback& fallback) const;

    // The request alone is kept, not fontconfig's pattern for it: a
    // pattern reaches its values through offsets, not pointers, so one that
    // lives to the end of the run looks like a leak to the leak checker.
    FontRequest request_;
    FaceChoice primary_;
    std::string requestedFamily_;
    bool substitute_ = true;
    bool privateFont_ = false;

    mutable std::once_flag sorted_once_;
    mutable FcFontSetHandle sorted_;
    mutable std::vector<std::unique_ptr<Fallback>> fallbacks_;
};

// The shared match for `request`, made on first use; nullptr when
// fontconfig finds no font at all.
std::shared_ptr<const FontMatch> MatchFont(const FontRequest& request);

}  // namespace typoran::platform
