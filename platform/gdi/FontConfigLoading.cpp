#include "platform/gdi/FontConfigLoading.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/gdi/FontConfigHandles.h"
#include "platform/gdi/FreeTypeHandles.h"

namespace typoran::platform {

namespace {

namespace fs = std::filesystem;

const char* Text(const FcChar8* text) { return reinterpret_cast<const char*>(text); }

// A directory of this run's own for the caches its scans write; removed
// with everything in it when the load ends.
class ScratchCacheDirectory {
public:
    ScratchCacheDirectory() {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/typoran-fontconfig-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~ScratchCacheDirectory() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    ScratchCacheDirectory(const ScratchCacheDirectory&) = delete;
    ScratchCacheDirectory& operator=(const ScratchCacheDirectory&) = delete;

    const std::string& path() const { return path_; }  // empty when none could be made
    bool Holds(std::string_view file) const {
        return !path_.empty() && file.size() > path_.size() && file.starts_with(path_) && file[path_.size()] == '/';
    }

private:
    std::string path_;
};

std::string XmlEscaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The configuration fontconfig's environment names, parsed, its fonts not
// yet built; with `scratch`, that directory first among its caches, so
// that what it scans is written there. nullptr when it cannot be parsed.
FcConfig* ParsedConfig(const ScratchCacheDirectory& scratch) {
    FcConfig* config = FcConfigCreate();
    if (config == nullptr) return nullptr;
    bool parsed = true;
    if (!scratch.path().empty()) {
        const std::string first = "<fontconfig><cachedir>" + XmlEscaped(scratch.path()) + "</cachedir></fontconfig>";
        parsed = FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(first.c_str()), FcTrue);
    }
    if (!parsed || !FcConfigParseAndLoad(config, nullptr, FcTrue)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

// Whether the file starts as an OpenType or TrueType font or collection
// does: one FreeType always recognises when it can read it.
bool LooksLikeOpenType(const std::string& path) {
    unsigned char tag[4] = {};
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool read = std::fread(tag, 1, 4, file) == 4;
    std::fclose(file);
    if (!read) return false;
    const std::string_view start(reinterpret_cast<const char*>(tag), 4);
    return start == "ttcf" || start == "OTTO" || start == "true" || start == std::string_view("\0\1\0\0", 4);
}

// The faces FreeType finds in `path`: 0 for a file that is no font (or one
// this process may not read, as fontconfig may not), -1 for one that could
// not be read for want of memory or another resource. FreeType tells a
// failed allocation inside its font drivers as "unknown file format": for
// a file that starts as an OpenType font that means it could not be read.
int FaceCount(FT_Library library, const std::string& path) {
    if (access(path.c_str(), R_OK) != 0) return errno == ENOMEM ? -1 : 0;
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Face(library, path.c_str(), -1, &face);
    if (error == 0) {
        const long faces = face->num_faces;
        FT_Done_Face(face);
        return faces > 0 ? int(faces) : 1;
    }
    if (error == FT_Err_Out_Of_Memory || error == FT_Err_Cannot_Open_Stream || error == FT_Err_Cannot_Open_Resource ||
        (error == FT_Err_Unknown_File_Format && LooksLikeOpenType(path)))
        return -1;
    return 0;  // not a font, or a broken one
}

// Whether fontconfig would list a font of `path`, which a scan left out:
// 1 when its own query finds a face now, 0 when it finds none (a file
// that is no font, or one fontconfig does not take, such as a bitmap font
// of a legacy encoding), -1 when it could not tell for want of memory (an
// allocation that failed leaves ENOMEM in errno).
int FontconfigTakes(FT_Library library, const std::string& path) {
    const int faces = FaceCount(library, path);
    if (faces <= 0) return faces;
    const FcFontSetHandle found(FcFontSetCreate());
    if (!found) return -1;
    errno = 0;
    const unsigned int queried =
        FcFreeTypeQueryAll(reinterpret_cast<const FcChar8*>(path.c_str()), unsigned(-1), nullptr, nullptr, found.get());
    if (queried > 0) return 1;
    return errno == ENOMEM ? -1 : 0;
}

// Whether the cache of `dir` holds every font of the directory and every
// subdirectory: a file left out is one fontconfig takes no font from. A cache
// just scanned must also hold every face of each file it names: a scan
// short of memory may stop inside a collection.
bool CacheIsComplete(const FcCache* cache, const std::string& dir, bool justScanned, FT_Library library) {
    const FcFontSetHandle fonts(FcCacheCopySet(cache));
    if (!fonts) return false;
    std::map<std::string, std::set<int>> facesByFile;
    for (int i = 0; i < fonts->nfont; ++i) {
        const char* file = PatternString(fonts->fonts[i], FC_FILE);
        int index = 0;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        if (file != nullptr) facesByFile[file].insert(index & 0xFFFF);  // the face, not its named instance
    }
    std::set<std::string> subdirectories;
    for (int i = 0; i < FcCacheNumSubdir(cache); ++i) subdirectories.insert(Text(FcCacheSubdir(cache, i)));

    DIR* listing = opendir(dir.c_str());
    // A directory no one may list has nothing fontconfig could read either.
    if (listing == nullptr) return errno == ENOENT || errno == ENOTDIR || errno == EACCES;
    bool complete = true;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = dir + "/" + std::string(name);
        struct stat status {};
        if (stat(path.c_str(), &status) != 0) continue;
        if (S_ISDIR(status.st_mode)) {
            complete = complete && subdirectories.contains(path);
        } else if (S_ISREG(status.st_mode)) {
            const auto cached = facesByFile.find(path);
            if (cached == facesByFile.end()) {
                complete = FontconfigTakes(library, path) == 0;
            } else if (justScanned) {
                const int faces = FaceCount(library, path);
                complete = faces >= 0 && int(cached->second.size()) >= faces;
            }
        }
        if (!complete) break;
    }
    closedir(listing);
    return complete;
}

// Keeps a checked cache where fontconfig keeps its caches: in the first of
// the configuration's cache directories (after the scratch one) that can
// be written or made, under the name fontconfig gives it, replaced whole.
void Keep(const std::string& cacheFile, FcConfig* config, const ScratchCacheDirectory& scratch) {
    FcStrList* directories = FcConfigGetCacheDirs(config);
    if (directories == nullptr) return;
    while (const FcChar8* next = FcStrListNext(directories)) {
        const std::string directory = Text(next);
        if (scratch.Holds(directory + "/") || directory == scratch.path()) continue;
        std::error_code error;
        if (access(directory.c_str(), W_OK) != 0) {
            if (errno != ENOENT || !fs::create_directories(directory, error) || error) continue;
        }
        const fs::path target = fs::path(directory) / fs::path(cacheFile).filename();
        const fs::path temporary = target.string() + ".typoran-tmp";
        if (fs::copy_file(cacheFile, temporary, fs::copy_options::overwrite_existing, error) && !error) {
            fs::permissions(temporary, fs::perms(0644), error);
            fs::rename(temporary, target, error);
        }
        if (error) fs::remove(temporary, error);
        break;
    }
    FcStrListDone(directories);
}

}  // namespace

LoadedFontConfig LoadFontConfig() {
    LoadedFontConfig loaded;
    const ScratchCacheDirectory scratch;
    FcConfig* config = ParsedConfig(scratch);
    if (config == nullptr) return loaded;
    FcConfigSetRescanInterval(config, 0);
    FT_Library rawLibrary = nullptr;
    if (!FcConfigBuildFonts(config) || FT_Init_FreeType(&rawLibrary) != 0) {
        FcConfigDestroy(config);
        loaded.unreadable = true;
        return loaded;
    }
    const FreeTypeLibrary library(rawLibrary);

    bool complete = true;
    std::vector<std::string> scanned;  // the caches written in the scratch directory
    if (FcStrList* directories = FcConfigGetFontDirs(config)) {
        while (const FcChar8* next = FcStrListNext(directories)) {
            const std::string dir = Text(next);
            FcChar8* cacheFile = nullptr;
            FcCache* cache = FcDirCacheLoad(next, config, &cacheFile);
            if (cache == nullptr) {
                // No cache at all: fontconfig could not scan a directory
                // that exists.
                struct stat status {};
                if (stat(dir.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                    access(dir.c_str(), R_OK | X_OK) == 0) {
                    complete = false;
                }
            } else {
                const bool justScanned = cacheFile != nullptr && scratch.Holds(Text(cacheFile));
                if (justScanned) {
                    complete = complete && CacheIsComplete(cache, dir, true, library.get());
                    scanned.emplace_back(Text(cacheFile));
                }
                FcDirCacheUnload(cache);
            }
            if (cacheFile != nullptr) FcStrFree(cacheFile);
            if (!complete) break;
        }
        FcStrListDone(directories);
    } else {
        complete = false;
    }

    if (!complete) {
        FcConfigDestroy(config);
        loaded.unreadable = true;
        return loaded;
    }
    for (const std::string& cacheFile : scanned) Keep(cacheFile, config, scratch);
    loaded.config = config;
    return loaded;
}

}  // namespace typoran::platform
