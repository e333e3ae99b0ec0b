// AddFontResourceExA and RemoveFontResourceExA: font files used by this
// process without installing them (PrivateFonts.h).

#include <algorithm>
#include <new>
#include <string>

#include "platform/gdi/FamilyNames.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/PrivateFontPaths.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

using namespace typoran::platform;

// The result is the count that AddPrivateFontFile gives, and 0 stands for refusal. FR_PRIVATE is
// required, FR_NOT_ENUM is the one other flag accepted, and a path that PrivateFontPath can't turn
// into a file is refused before the fontconfig lock is taken.
int AddFontResourceExA(LPCSTR path, DWORD flags, void* reserved) {
    if (reserved != nullptr || (flags & FR_PRIVATE) == 0 || (flags & ~(FR_PRIVATE | FR_NOT_ENUM)) != 0) return 0;
    const auto file = PrivateFontPath(path);
    if (!file) return 0;
    const FontConfigLock lock;
    return AddPrivateFontFile(*file, (flags & FR_NOT_ENUM) == 0, lock);
}

// The flag test is looser than in AddFontResourceExA: FR_PRIVATE must be set, and other bits make
// no difference, so a file added with FR_NOT_ENUM can be removed with or without that bit.
BOOL RemoveFontResourceExA(LPCSTR path, DWORD flags, void* reserved) {
    if (reserved != nullptr || (flags & FR_PRIVATE) == 0) return FALSE;
    const auto file = PrivateFontPath(path);
    if (!file) return FALSE;
    // A clean-up call, made from destructors too: it never throws, even
    // when the fonts could not be read (FontConfigLock).
    try {
        const FontConfigLock lock;
        return RemovePrivateFontFile(*file, lock) ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

namespace typoran::platform {

std::vector<std::string> PrivateFontFamilies(LPCSTR path) {
    std::vector<std::string> families;
    const auto file = PrivateFontPath(path);
    if (!file) return families;
    // The language is asked once, before the lock, so one call picks the names of all its faces by
    // the same rule.
    const bool koreanUser = UserLanguageIsKorean();
    const FontConfigLock lock;
    for (const auto& face : PrivateFacesOf(*file, lock))
        families.push_back(ListedFamilyName(face.get(), koreanUser).value_or(""));
    return families;
}

std::vector<LONG> PrivateFontWeights(LPCSTR path) {
    std::vector<LONG> weights;
    const auto file = PrivateFontPath(path);
    if (!file) return weights;
    const FontConfigLock lock;
    for (const auto& face : PrivateFacesOf(*file, lock)) {
        // FcPatternGetInteger leaves the variable alone when the pattern has no weight, so such a
        // face counts as regular and gives FW_NORMAL.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(face.get(), FC_WEIGHT, 0, &weight);
        // Bolder than medium is what the desktop draws as bold unemboldened.
        weights.push_back(weight > FC_WEIGHT_MEDIUM ? FW_BOLD : FW_NORMAL);
    }
    return weights;
}

std::vector<PrivateFaceNames> PrivateFontFaceNames(LPCSTR path) {
    std::vector<PrivateFaceNames> faces;
    const auto file = PrivateFontPath(path);
    if (!file) return faces;
    const bool koreanUser = UserLanguageIsKorean();
    const FontConfigLock lock;
    for (const auto& face : PrivateFacesOf(*file, lock)) {
        PrivateFaceNames names;
        // The listed name goes first, turned from code page 949 into UTF-8 so that the search
        // below compares like with like and doesn't add it a second time.
        if (const auto listed = ListedFamilyName(face.get(), koreanUser))
            names.families.push_back(Cp949ToUtf8(*listed).value_or(""));
        // The pattern numbers its family names from 0, and the first index without one ends the
        // loop.
        for (int n = 0;; ++n) {
            const char* family = PatternString(face.get(), FC_FAMILY, n);
            if (family == nullptr) break;
            if (std::find(names.families.begin(), names.families.end(), family) == names.families.end())
                names.families.emplace_back(family);
        }
        if (const char* style = PatternString(face.get(), FC_STYLE)) names.style = style;
        // A pattern that doesn't say whether it is an outline counts as one.
        FcBool outline = FcTrue;
        FcPatternGetBool(face.get(), FC_OUTLINE, 0, &outline);
        names.outline = outline != FcFalse;
        faces.push_back(std::move(names));
    }
    return faces;
}

}  // namespace typoran::platform
