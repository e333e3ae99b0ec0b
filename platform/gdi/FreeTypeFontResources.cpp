// AddFontResourceExA and RemoveFontResourceExA without fontconfig: font
// files used by this process without installing them, described by
// FreeType alone (FreeTypeFaceDescription.h).

#include <algorithm>
#include <new>
#include <string>

#include "platform/gdi/FamilyNameChoice.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/FreeTypeFontLists.h"
#include "platform/gdi/FreeTypeHandles.h"
#include "platform/gdi/PrivateFontPaths.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/UserLanguage.h"

using namespace typoran::platform;

// The flags must hold FR_PRIVATE and may add only FR_NOT_ENUM: 0x10 and 0x30 pass, 0x20 alone is
// refused. One lock is held from the search for the file to its insertion, so two threads adding
// the same file cannot both find it absent.
int AddFontResourceExA(LPCSTR path, DWORD flags, void* reserved) {
    if (reserved != nullptr || (flags & FR_PRIVATE) == 0 || (flags & ~(FR_PRIVATE | FR_NOT_ENUM)) != 0) return 0;
    const auto file = PrivateFontPath(path);
    if (!file) return 0;
    const FontListsLock lock;
    auto& files = lock.PrivateFiles();
    // A file already added is not read again. Only its count grows, and the entry keeps the
    // `enumerable` setting of the first call whatever the flags are now.
    if (const auto it = files.find(*file); it != files.end()) {
        ++it->second.count;
        return int(it->second.faces.size());
    }
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return 0;
    const FreeTypeLibrary library(raw);
    auto faces = DescribeFontFile(library.get(), *file);
    // This must come before `files[*file]`, which creates the entry: a file without faces would
    // otherwise stay in the map and be counted up by the next call.
    if (faces.empty()) return 0;
    PrivateFontFile& added = files[*file];
    added.count = 1;
    added.enumerable = (flags & FR_NOT_ENUM) == 0;
    added.faces = std::move(faces);
    lock.PrivateFilesChanged();
    return int(added.faces.size());
}

// Undoes one AddFontResourceExA of the same path. A file added twice goes from count 2 to 1 and
// keeps its faces; the second call reaches 0 and erases the entry.
BOOL RemoveFontResourceExA(LPCSTR path, DWORD flags, void* reserved) {
    if (reserved != nullptr || (flags & FR_PRIVATE) == 0) return FALSE;
    const auto file = PrivateFontPath(path);
    if (!file) return FALSE;
    // A clean-up call, made from destructors too: it never throws.
    try {
        const FontListsLock lock;
        auto& files = lock.PrivateFiles();
        const auto it = files.find(*file);
        if (it == files.end()) return FALSE;
        if (--it->second.count == 0) {
            files.erase(it);
            lock.PrivateFilesChanged();
        }
        return TRUE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}

namespace typoran::platform {

// Gives one entry for each face, in the file's face order. A face without a listable name gives an
// empty string rather than being skipped, so an index here means the same face in
// PrivateFontWeights. A file not added gives an empty list.
std::vector<std::string> PrivateFontFamilies(LPCSTR path) {
    std::vector<std::string> families;
    const auto file = PrivateFontPath(path);
    if (!file) return families;
    const bool koreanUser = UserLanguageIsKorean();
    const FontListsLock lock;
    if (const auto it = lock.PrivateFiles().find(*file); it != lock.PrivateFiles().end())
        for (const FaceDescription& face : it->second.faces)
            families.push_back(ListedFamilyName(face.families, koreanUser).value_or(""));
    return families;
}

std::vector<LONG> PrivateFontWeights(LPCSTR path) {
    std::vector<LONG> weights;
    const auto file = PrivateFontPath(path);
    if (!file) return weights;
    const FontListsLock lock;
    if (const auto it = lock.PrivateFiles().find(*file); it != lock.PrivateFiles().end())
        for (const FaceDescription& face : it->second.faces)
            // Bolder than medium is what the desktop draws as bold unemboldened.
            weights.push_back(face.weight > kMediumWeight ? FW_BOLD : FW_NORMAL);
    return weights;
}

std::vector<PrivateFaceNames> PrivateFontFaceNames(LPCSTR path) {
    std::vector<PrivateFaceNames> faces;
    const auto file = PrivateFontPath(path);
    if (!file) return faces;
    const bool koreanUser = UserLanguageIsKorean();
    const FontListsLock lock;
    if (const auto it = lock.PrivateFiles().find(*file); it != lock.PrivateFiles().end())
        for (const FaceDescription& face : it->second.faces) {
            PrivateFaceNames names;
            // The listed name goes first. It is code page 949 text, so it is converted to UTF-8
            // before the loop below compares it with the face's own names.
            if (const auto listed = ListedFamilyName(face.families, koreanUser))
                names.families.push_back(Cp949ToUtf8(*listed).value_or(""));
            // Adds the remaining names once each: families A, B, A with B listed give B, A.
            for (const auto& [name, language] : face.families)
                if (std::find(names.families.begin(), names.families.end(), name) == names.families.end())
                    names.families.push_back(name);
            names.style = face.style;
            names.outline = face.outline;
            faces.push_back(std::move(names));
        }
    return faces;
}

}  // namespace typoran::platform
