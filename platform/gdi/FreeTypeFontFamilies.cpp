// EnumFontFamiliesA and the families' names without fontconfig: over the
// installed fonts and the enumerable private ones of FreeTypeFontLists.h.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/FamilyNameChoice.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/FreeTypeFontLists.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ListedFaces.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

using namespace typoran::platform;

namespace {

// Every face listed: the installed ones, then the enumerable private ones.
std::vector<FaceDescription> ListedDescriptions() {
    // The faces are copied so that the lock is released on return. EnumFontFamiliesA later runs
    // the caller's callback, and one that added a private font while the lock was held would wait
    // for itself, as std::mutex isn't recursive.
    const FontListsLock lock;
    std::vector<FaceDescription> faces;
    for (const auto& face : lock.Installed()) faces.push_back(*face);
    for (const auto& [path, file] : lock.PrivateFiles())
        if (file.enumerable) faces.insert(faces.end(), file.faces.begin(), file.faces.end());
    return faces;
}

// The families (family null) or the faces of one family, in the order of
// their code page 949 names, then weight and slant.
std::vector<ListedFace> ListFaces(const char* family) {
    std::optional<std::string> wanted;
    if (family != nullptr) {
        // The faces' names are in UTF-8, so the request is converted before comparing. A name that
        // can't be converted, or an empty one, lists nothing.
        wanted = Cp949ToUtf8(family);
        if (!wanted || wanted->empty()) return {};
    }
    const bool koreanUser = UserLanguageIsKorean();
    ListedFaces listed;
    for (const FaceDescription& font : ListedDescriptions()) {
        ListedFace face;
        if (family != nullptr) {
            // Any of the face's names will do, so a font can be asked for by its Korean or its
            // English name.
            if (!font.Named(*wanted)) continue;
            // The face is reported under the name the caller used, not the one the font prefers,
            // within LF_FACESIZE - 1 bytes to leave room for the terminator.
            face.name.assign(family, Cp949PrefixLength(family, LF_FACESIZE - 1));
            // The threshold is 200, so a private semi-bold face at 180 is listed as FW_NORMAL.
            // Installed faces whose style is "Bold" were already raised to 200 when they were
            // read.
            face.weight = font.weight >= kBoldWeight ? FW_BOLD : FW_NORMAL;
            face.italic = font.slant != kRomanSlant;
        } else {
            // When listing families, the weight and slant keep their defaults, and a face with no
            // name to list is passed over.
            auto name = ListedFamilyName(font.families, koreanUser);
            if (!name) continue;
            face.name = std::move(*name);
        }
        face.korean = font.korean;
        face.outline = font.outline;
        listed.Add(face);
    }
    return listed.InOrder();
}

}  // namespace

// The device context plays no part in the result. A null callback gives 0 before any font is
// looked at.
int EnumFontFamiliesA(HDC, LPCSTR family, FONTENUMPROCA callback, LPARAM data) {
    if (callback == nullptr) return 0;
    return EnumerateFaces(ListFaces(family), callback, data);
}

namespace typoran::platform {

std::map<std::string, std::vector<std::string>> FamilyNamesInEveryLanguage() {
    const bool koreanUser = UserLanguageIsKorean();
    std::map<std::string, std::vector<std::string>> families;
    for (const FaceDescription& font : ListedDescriptions()) {
        const auto listed = ListedFamilyName(font.families, koreanUser);
        if (!listed) continue;
        // Faces that share a listed name, such as a family's regular and bold, gather in one entry
        // under its code page 949 name.
        std::vector<std::string>& names = families[*listed];
        // The listed name comes first, in UTF-8 like those after it. If it can't be converted, its
        // bytes are used as they are.
        if (names.empty()) names.push_back(Cp949ToUtf8(*listed).value_or(*listed));
        for (const auto& [name, language] : font.families)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return families;
}

}  // namespace typoran::platform
