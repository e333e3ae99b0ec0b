// EnumFontFamiliesA over fontconfig's list of installed fonts.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gdi/FamilyNames.h"
#include "platform/gdi/FontConfigHandles.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ListedFaces.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

using namespace typoran::platform;

namespace {

// A font that states no languages counts as not covering Korean. Both results accepted mean the
// language is there: FcLangEqual for plain "ko", FcLangDifferentTerritory for the same language
// with another territory.
bool CoversKorean(const FcPattern* font) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
    const FcLangResult result = FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ko"));
    return result == FcLangEqual || result == FcLangDifferentTerritory;
}

// The result is not checked because a failed lookup leaves `outline` as it was, so a font without
// the property counts as an outline font.
bool IsOutline(const FcPattern* font) {
    FcBool outline = FcTrue;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    return outline != FcFalse;
}

// The installed fonts and the process's enumerable private fonts that
// match `pattern`, with the values `objects` names; the sets own the fonts.
struct FontList {
    // `fonts` points into `installed` and `added`, so it must not be used after this struct is
    // gone; `privateFonts` is only the source `added` is picked from.
    FcFontSetHandle installed, privateFonts, added;
    std::vector<const FcPattern*> fonts;
};

FontList ListFonts(const FontConfigLock& lock, FcPattern* pattern, FcObjectSet* objects) {
    FontList list;
    list.installed.reset(FcFontList(lock.Config(), pattern, objects));
    // When the installed fonts cannot be listed the result is empty, private fonts included.
    if (!list.installed) return list;
    // The process's private fonts too, those it did not add as not enumerated.
    list.privateFonts = PrivateFontSet(true, lock);
    FcFontSet* privateSets[] = {list.privateFonts.get()};
    if (list.privateFonts) list.added.reset(FcFontSetList(lock.Config(), privateSets, 1, pattern, objects));
    list.fonts.assign(list.installed->fonts, list.installed->fonts + list.installed->nfont);
    if (list.added) list.fonts.insert(list.fonts.end(), list.added->fonts, list.added->fonts + list.added->nfont);
    return list;
}

// The families (family null) or the faces of one family, in the order of
// their code page 949 names, then weight and slant. Made under the
// fontconfig lock, which is let go before any callback runs.
std::vector<ListedFace> ListFaces(const char* family) {
    // Declared first, so destroyed last: the pattern, object set and font sets below are all
    // released while the lock is still held.
    const FontConfigLock lock;
    if (lock.Config() == nullptr) return {};
    const FcPatternHandle pattern(FcPatternCreate());
    const FcObjectSetHandle objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_OUTLINE, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects) return {};
    // Without a family the pattern stays empty and matches every font. A name that is not code
    // page 949 text, or is empty, lists nothing instead.
    std::optional<std::string> wanted;
    if (family != nullptr) {
        wanted = Cp949ToUtf8(family);
        if (!wanted || wanted->empty()) return {};
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted->c_str()));
    }
    const FontList listedFonts = ListFonts(lock, pattern.get(), objects.get());
    const std::vector<const FcPattern*>& fonts = listedFonts.fonts;

    const bool koreanUser = UserLanguageIsKorean();
    ListedFaces listed;
    for (const FcPattern* font : fonts) {
        ListedFace face;
        if (family != nullptr) {
            // The face carries the name as the caller spelled it, not the font's own, cut to leave
            // room for the terminating null in a LOGFONTA's face name.
            face.name.assign(family, Cp949PrefixLength(family, LF_FACESIZE - 1));
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            // Only two weights are reported: semibold (180 to fontconfig) gives FW_NORMAL, while
            // bold (200) and black (210) give FW_BOLD. Oblique counts as italic below.
            face.weight = weight >= FC_WEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
            face.italic = slant != FC_SLANT_ROMAN;
        } else {
            auto name = ListedFamilyName(font, koreanUser);
            if (!name) continue;
            face.name = std::move(*name);
        }
        face.korean = CoversKorean(font);
        face.outline = IsOutline(font);
        listed.Add(face);
    }
    return listed.InOrder();
}

}  // namespace

int EnumFontFamiliesA(HDC, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
    if (callback == nullptr) return 0;
    // The list is complete before the first callback. The lock is a plain std::mutex, so a
    // callback that matched a font while it was held would deadlock.
    return EnumerateFaces(ListFaces(family), callback, data);
}

namespace typoran::platform {

std::map<std::string, std::vector<std::string>> FamilyNamesInEveryLanguage() {
    const FontConfigLock lock;
    if (lock.Config() == nullptr) return {};
    const FcPatternHandle pattern(FcPatternCreate());
    // Weight and slant are not asked for, so faces whose names are the same come back from
    // fontconfig as one entry.
    const FcObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr));
    if (!pattern || !objects) return {};
    const bool koreanUser = UserLanguageIsKorean();
    std::map<std::string, std::vector<std::string>> families;
    const FontList fonts = ListFonts(lock, pattern.get(), objects.get());
    for (const FcPattern* font : fonts.fonts) {
        const auto listed = ListedFamilyName(font, koreanUser);
        if (!listed) continue;
        std::vector<std::string>& names = families[*listed];
        // An empty vector means the entry was just created, so the listed name always goes in
        // first; should it not convert, its bytes are kept as they are.
        if (names.empty()) names.push_back(Cp949ToUtf8(*listed).value_or(*listed));
        for (int n = 0;; ++n) {
            const char* name = PatternString(font, FC_FAMILY, n);
            if (name == nullptr) break;
            // Names are compared byte for byte: a second font naming its family "A" and "B" adds
            // nothing to an entry that has both, but "a" would be added.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
        }
    }
    return families;
}

}  // namespace typoran::platform
