/*
 * Keeps the font files a program has added privately and offers their faces to fontconfig
 * matching. Adding a file opens it with FreeType and stores each usable face as plain values;
 * listing and matching build fresh patterns from those values. The shared state is one map from
 * path to file, which callers reach only while holding the FontConfigLock they pass in. Beside it
 * an atomic generation number, readable without the lock, tells when the set of files has changed.
 * Paths are compared as plain strings, so callers must spell a file the same way each time.
 */
#include "platform/gdi/PrivateFonts.h"

#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <atomic>
#include <map>

#include "platform/gdi/FreeTypeHandles.h"

namespace typoran::platform {

namespace {

// A face as it is kept: plain values, not a fontconfig pattern, for a
// pattern that lives to the end of the run reaches its values through
// offsets and looks like a leak to the leak checker. Patterns are made from
// it for each use.
struct PrivateFace {
    std::string path;
    int index = 0;
    std::vector<std::pair<std::string, std::string>> families;  // (name, language or "")
    std::string style;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    bool outline = true;
    bool korean = false;  // covers the language ko
};

// One entry per path however often it is added; it lives while count is above zero.
struct AddedFile {
    int count = 0;  // adds not yet removed
    bool enumerable = true;
    std::vector<PrivateFace> faces;
};

// Under the fontconfig lock. Never destroyed: read until the last thread ends.
std::map<std::string, AddedFile>& AddedFiles() {
    static auto* files = new std::map<std::string, AddedFile>;
    return *files;
}

// Rises when a file enters or leaves the map, not when a repeated add or remove only changes a
// count, so results kept from an earlier number stay valid while it is unchanged.
std::atomic<std::uint64_t> generation{0};

const FcChar8* Text(const std::string& text) { return reinterpret_cast<const FcChar8*>(text.c_str()); }

// Builds a new pattern that the caller owns, or null when fontconfig cannot create one.
FcPatternHandle PatternOf(const PrivateFace& face) {
    FcPatternHandle pattern(FcPatternCreate());
    if (!pattern) return nullptr;
    for (const auto& [name, language] : face.families) {
        FcPatternAddString(pattern.get(), FC_FAMILY, Text(name));
        if (!language.empty()) FcPatternAddString(pattern.get(), FC_FAMILYLANG, Text(language));
    }
    if (!face.style.empty()) FcPatternAddString(pattern.get(), FC_STYLE, Text(face.style));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, face.weight);
    FcPatternAddInteger(pattern.get(), FC_SLANT, face.slant);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, face.outline ? FcTrue : FcFalse);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, face.outline ? FcTrue : FcFalse);
    FcPatternAddString(pattern.get(), FC_FILE, Text(face.path));
    FcPatternAddInteger(pattern.get(), FC_INDEX, face.index);
    if (face.korean) {
        FcLangSet* languages = FcLangSetCreate();
        if (languages != nullptr) {
            FcLangSetAdd(languages, Text("ko"));
            // The pattern stores its own copy of the language set, so the set made here is still
            // ours to destroy.
            FcPatternAddLangSet(pattern.get(), FC_LANG, languages);
            FcLangSetDestroy(languages);
        }
    }
    return pattern;
}

// The face as fontconfig describes it, or as FreeType alone does for a
// face fontconfig will not describe (a PCF font without Unicode characters).
PrivateFace Describe(FT_Face face, const std::string& path, int index) {
    PrivateFace described;
    described.path = path;
    described.index = index;
    described.outline = FT_IS_SCALABLE(face);
    const FcPatternHandle pattern(FcFreeTypeQueryFace(face, Text(path), index, nullptr));
    if (!pattern) {
        if (face->family_name != nullptr) described.families.emplace_back(face->family_name, "");
        if (face->style_name != nullptr) described.style = face->style_name;
        described.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        described.slant = (face->style_flags & FT_STYLE_FLAG_ITALIC) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
        return described;
    }
    // Family names are read by position until one is missing; a name without a language at its
    // position is kept with "".
    for (int n = 0;; ++n) {
        const char* name = PatternString(pattern.get(), FC_FAMILY, n);
        if (name == nullptr) break;
        const char* language = PatternString(pattern.get(), FC_FAMILYLANG, n);
        described.families.emplace_back(name, language ? language : "");
    }
    if (const char* style = PatternString(pattern.get(), FC_STYLE)) described.style = style;
    // A value the pattern lacks leaves the field's default in place: regular weight, roman slant.
    FcPatternGetInteger(pattern.get(), FC_WEIGHT, 0, &described.weight);
    FcPatternGetInteger(pattern.get(), FC_SLANT, 0, &described.slant);
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(pattern.get(), FC_LANG, 0, &languages) == FcResultMatch) {
        const FcLangResult korean = FcLangSetHasLang(languages, Text("ko"));
        // A set that lists Korean only with a territory, such as ko-kr, answers
        // FcLangDifferentTerritory for plain ko and still counts.
        described.korean = korean == FcLangEqual || korean == FcLangDifferentTerritory;
    }
    return described;
}

// Opens every face of the file in turn with a FreeType library of its own. The library handle is
// declared before the faces, so each face is closed before the library goes.
std::vector<PrivateFace> DescribeFaces(const std::string& path) {
    std::vector<PrivateFace> faces;
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0) return faces;
    const FreeTypeLibrary library(raw);
    // Starts at 1 so that face 0 is tried; once open, it tells the real number, for example 4 for
    // a collection of four. A face that fails to open ends the loop, and those already described
    // are kept.
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face opened = nullptr;
        if (FT_New_Face(library.get(), path.c_str(), index, &opened) != 0) break;
        const FreeTypeFace face(opened);
        count = face->num_faces;
        const bool drawable = (FT_IS_SCALABLE(opened) || face->num_fixed_sizes > 0) && face->num_charmaps > 0;
        if (!drawable) continue;
        PrivateFace described = Describe(opened, path, int(index));
        // A face without a family name is dropped, since MatchPrivateFace finds faces by name
        // alone.
        if (!described.families.empty()) faces.push_back(std::move(described));
    }
    return faces;
}

}  // namespace

// Gives the number of usable faces, 0 when there are none. A path already present is not read
// again: its count goes up, and its faces and the enumerable flag of the first add stay.
int AddPrivateFontFile(const std::string& path, bool enumerable, const FontConfigLock&) {
    auto& files = AddedFiles();
    if (const auto it = files.find(path); it != files.end()) {
        ++it->second.count;
        return int(it->second.faces.size());
    }
    // Described before the map is touched, so a file without usable faces leaves neither an entry
    // nor a new generation.
    auto faces = DescribeFaces(path);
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
    // Adds and removes must balance: after two adds the first remove only lowers the count to 1,
    // and the second erases the file. Both give true; a third gives false.
    if (--it->second.count == 0) {
        files.erase(it);
        ++generation;
    }
    return true;
}

// The set owns its patterns: release() hands each one over, and destroying the set destroys them
// all.
FcFontSetHandle PrivateFontSet(bool enumerableOnly, const FontConfigLock&) {
    FcFontSetHandle set(FcFontSetCreate());
    if (!set) return nullptr;
    for (const auto& [path, added] : AddedFiles()) {
        if (enumerableOnly && !added.enumerable) continue;
        for (const PrivateFace& face : added.faces)
            if (auto pattern = PatternOf(face)) FcFontSetAdd(set.get(), pattern.release());
    }
    return set;
}

std::vector<FcPatternHandle> PrivateFacesOf(const std::string& path, const FontConfigLock&) {
    std::vector<FcPatternHandle> faces;
    // Patterns follow the order of the stored faces. An unknown path gives an empty list, and a
    // pattern that could not be created stays as a null entry.
    if (const auto it = AddedFiles().find(path); it != AddedFiles().end())
        for (const PrivateFace& face : it->second.faces) faces.push_back(PatternOf(face));
    return faces;
}

// FcFontSetMatch gives the nearest font of a set even when no name agrees, so only faces bearing
// the family name, ignoring case, go into the set. No such face gives null, which leaves the
// caller free to look elsewhere. The result is a new pattern, separate from the candidates, which
// are destroyed with the set on return.
FcPatternHandle MatchPrivateFace(FcPattern* pattern, const std::string& family, const FontConfigLock& lock) {
    if (family.empty() || AddedFiles().empty()) return nullptr;
    FcFontSetHandle named(FcFontSetCreate());
    if (!named) return nullptr;
    for (const auto& [path, added] : AddedFiles()) {
        for (const PrivateFace& face : added.faces) {
            const bool hasName = std::any_of(face.families.begin(), face.families.end(), [&](const auto& entry) {
                return FcStrCmpIgnoreCase(Text(entry.first), Text(family)) == 0;
            });
            if (hasName)
                if (auto candidate = PatternOf(face)) FcFontSetAdd(named.get(), candidate.release());
        }
    }
    if (named->nfont == 0) return nullptr;
    FcFontSet* sets[] = {named.get()};
    FcResult result = FcResultNoMatch;
    return FcPatternHandle(FcFontSetMatch(lock.Config(), sets, 1, pattern, &result));
}

std::uint64_t PrivateFontsGeneration() { return generation.load(); }

}  // namespace typoran::platform
