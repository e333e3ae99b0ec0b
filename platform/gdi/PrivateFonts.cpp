#include "platform/gdi/PrivateFonts.h"

#include <fontconfig/fcfreetype.h>

#include <atomic>
#include <map>

#include "platform/gdi/FreeTypeHandles.h"

namespace typoran::platform {

namespace {

struct AddedFile {
    int count = 0;  // adds not yet removed
    bool enumerable = true;
    std::vector<FcPatternHandle> faces;
};

// Under the fontconfig lock. Never destroyed: read until the last thread ends.
std::map<std::string, AddedFile>& AddedFiles() {
    static auto* files = new std::map<std::string, AddedFile>;
    return *files;
}

std::atomic<std::uint64_t> generation{0};

FcPatternHandle Shared(FcPattern* pattern) {
    FcPatternReference(pattern);
    return FcPatternHandle(pattern);
}

// The description FreeType alone gives, for a face fontconfig will not
// describe.
FcPatternHandle PlainDescription(FT_Face face, const std::string& path, int index) {
    FcPatternHandle pattern(FcPatternCreate());
    if (!pattern || face->family_name == nullptr) return nullptr;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(face->family_name));
    if (face->style_name != nullptr)
        FcPatternAddString(pattern.get(), FC_STYLE, reinterpret_cast<const FcChar8*>(face->style_name));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        (face->style_flags & FT_STYLE_FLAG_BOLD) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        (face->style_flags & FT_STYLE_FLAG_ITALIC) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FT_IS_SCALABLE(face) ? FcTrue : FcFalse);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FT_IS_SCALABLE(face) ? FcTrue : FcFalse);
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8*>(path.c_str()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, index);
    return pattern;
}

}  // namespace

std::vector<FcPatternHandle> DescribeFontFile(const std::string& path) {
    std::vector<FcPatternHandle> faces;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return faces;
    const FreeTypeLibrary library(raw);
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face opened = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), index, &opened) != 0) break;
        const FreeTypeFace face(opened);
        count = face->num_faces;
        const bool drawable = (FT_IS_SCALABLE(opened) || face->num_fixed_sizes > 0) && face->num_charmaps > 0;
        if (!drawable) continue;
        FcPatternHandle pattern(
            FcFreeTypeQueryFace(opened, reinterpret_cast<const FcChar8*>(path.c_str()), int(index), nullptr));
        if (!pattern) pattern = PlainDescription(opened, path, int(index));
        if (pattern) faces.push_back(std::move(pattern));
    }
    return faces;
}

int AddPrivateFontFile(const std::string& path, bool enumerable, const FontConfigLock&) {
    auto& files = AddedFiles();
    if (const auto it = files.find(path); it != files.end()) {
        ++it->second.count;
        return int(it->second.faces.size());
    }
    auto faces = DescribeFontFile(path);
    if (faces.empty()) return 0;
    AddedFile& added = files[path];
    added.count = 1;
    added.enumerable = enumerable;
    added.faces = std::move(faces);
    ++generation;
    return int(added.faces.size());
}

bool RemovePrivateFontFile(const std::string& path, const FontConfigLock&) {
    auto& files = AddedFiles();
    const auto it = files.find(path);
    if (it == files.end()) return false;
    if (--it->second.count == 0) {
        files.erase(it);
        ++generation;
    }
    return true;
}

FcFontSetHandle PrivateFontSet(bool enumerableOnly, const FontConfigLock&) {
    FcFontSetHandle set(FcFontSetCreate());
    if (!set) return nullptr;
    for (const auto& [path, added] : AddedFiles()) {
        if (enumerableOnly && !added.enumerable) continue;
        for (const auto& face : added.faces) FcFontSetAdd(set.get(), Shared(face.get()).release());
    }
    return set;
}

std::vector<FcPatternHandle> PrivateFacesOf(const std::string& path, const FontConfigLock&) {
    std::vector<FcPatternHandle> faces;
    if (const auto it = AddedFiles().find(path); it != AddedFiles().end())
        for (const auto& face : it->second.faces) faces.push_back(Shared(face.get()));
    return faces;
}

FcPatternHandle MatchPrivateFace(FcPattern* pattern, const std::string& family, const FontConfigLock& lock) {
    if (family.empty() || AddedFiles().empty()) return nullptr;
    FcFontSetHandle named(FcFontSetCreate());
    if (!named) return nullptr;
    for (const auto& [path, added] : AddedFiles()) {
        for (const auto& face : added.faces) {
            for (int n = 0;; ++n) {
                const char* name = PatternString(face.get(), FC_FAMILY, n);
                if (name == nullptr) break;
                if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8*>(name),
                                       reinterpret_cast<const FcChar8*>(family.c_str())) != 0)
                    continue;
                FcFontSetAdd(named.get(), Shared(face.get()).release());
                break;
            }
        }
    }
    if (named->nfont == 0) return nullptr;
    FcFontSet* sets[] = {named.get()};
    FcResult result = FcResultNoMatch;
    return FcPatternHandle(FcFontSetMatch(lock.Config(), sets, 1, pattern, &result));
}

std::uint64_t PrivateFontsGeneration() { return generation.load(); }

}  // namespace typoran::platform
