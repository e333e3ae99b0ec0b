// EnumFontFamiliesA over fontconfig's list of installed fonts.

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gdi/CellMetrics.h"
#include "platform/gdi/FamilyNames.h"
#include "platform/gdi/FontConfigHandles.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/PrivateFonts.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

using namespace typoran::platform;

namespace {

// One entry of the list: a family under the name it is listed by, or with
// a family given, one face of it.
struct ListedFace {
    std::string name;  // code page 949, at most LF_FACESIZE - 1 bytes
    bool korean = false;
    bool outline = false;
    int weight = FW_NORMAL;
    bool italic = false;
};

bool CoversKorean(const FcPattern* font) {
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) return false;
    const FcLangResult result = FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>("ko"));
    return result == FcLangEqual || result == FcLangDifferentTerritory;
}

bool IsOutline(const FcPattern* font) {
    FcBool outline = FcTrue;
    FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    return outline != FcFalse;
}

// The families (family null) or the faces of one family, in the order of
// their code page 949 names, then weight and slant. Made under the
// fontconfig lock, which is let go before any callback runs.
std::vector<ListedFace> ListFaces(const char* family) {
    const FontConfigLock lock;
    if (lock.Config() == nullptr) return {};
    const FcPatternHandle pattern(FcPatternCreate());
    const FcObjectSetHandle objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_LANG, FC_OUTLINE, FC_WEIGHT, FC_SLANT, nullptr));
    if (!pattern || !objects) return {};
    std::optional<std::string> wanted;
    if (family != nullptr) {
        wanted = Cp949ToUtf8(family);
        if (!wanted || wanted->empty()) return {};
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted->c_str()));
    }
    const FcFontSetHandle installed(FcFontList(lock.Config(), pattern.get(), objects.get()));
    if (!installed) return {};
    // The process's private fonts too, those it did not add as not enumerated.
    const FcFontSetHandle privateFonts = PrivateFontSet(true, lock);
    FcFontSet* privateSets[] = {privateFonts.get()};
    const FcFontSetHandle added(
        privateFonts ? FcFontSetList(lock.Config(), privateSets, 1, pattern.get(), objects.get()) : nullptr);
    std::vector<const FcPattern*> fonts(installed->fonts, installed->fonts + installed->nfont);
    if (added) fonts.insert(fonts.end(), added->fonts, added->fonts + added->nfont);

    const bool koreanUser = UserLanguageIsKorean();
    std::map<std::tuple<std::string, int, bool>, ListedFace> listed;
    for (const FcPattern* font : fonts) {
        ListedFace face;
        if (family != nullptr) {
            face.name.assign(family, Cp949PrefixLength(family, LF_FACESIZE - 1));
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            face.weight = weight >= FC_WEIGHT_BOLD ? FW_BOLD : FW_NORMAL;
            face.italic = slant != FC_SLANT_ROMAN;
        } else {
            auto name = ListedFamilyName(font, koreanUser);
            if (!name) continue;
            face.name = std::move(*name);
        }
        face.korean = CoversKorean(font);
        face.outline = IsOutline(font);
        auto [it, added] = listed.try_emplace({face.name, face.weight, face.italic}, face);
        if (!added) {
            // Faces listed under one name: Korean and outline if any is.
            it->second.korean = it->second.korean || face.korean;
            it->second.outline = it->second.outline || face.outline;
        }
    }
    std::vector<ListedFace> faces;
    faces.reserve(listed.size());
    for (auto& entry : listed) faces.push_back(std::move(entry.second));
    return faces;
}

}  // namespace

int EnumFontFamiliesA(HDC, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
    if (callback == nullptr) return 0;
    int result = 1;
    for (const ListedFace& face : ListFaces(family)) {
        LOGFONTA logicalFont{};
        logicalFont.lfHeight = kDefaultFontHeight;
        logicalFont.lfWeight = face.weight;
        logicalFont.lfItalic = face.italic ? 1 : 0;
        logicalFont.lfCharSet = face.korean ? HANGUL_CHARSET : ANSI_CHARSET;
        std::memcpy(logicalFont.lfFaceName, face.name.data(), face.name.size());
        TEXTMETRICA metrics{};
        metrics.tmHeight = kDefaultFontHeight;
        metrics.tmWeight = face.weight;
        metrics.tmItalic = logicalFont.lfItalic;
        metrics.tmCharSet = logicalFont.lfCharSet;
        result = callback(&logicalFont, &metrics, face.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}
