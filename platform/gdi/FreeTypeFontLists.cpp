/*
 * Keeps the process-wide lists of installed and private fonts behind one mutex. The first
 * FontListsLock walks the font folders, has the files found described through FreeType and stores
 * the result; later locks reuse it. RescanInstalledFonts walks the folders again and rereads the
 * fonts when the new listing differs from the stored one. Each change to the lists raises an
 * atomic generation number, by which holders of cached matches can tell that these are out of date
 * without taking the lock.
 */
#include "platform/gdi/FreeTypeFontLists.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "platform/gdi/FontsGeneration.h"
#include "platform/gdi/FreeTypeHandles.h"

namespace typoran::platform {

namespace {

namespace fs = std::filesystem;

// What the installed fonts were read from: the variable and each file's
// path, size and modification time. Equal listings, the same fonts.
struct FolderListing {
    std::string variable;
    std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>> files;
    bool operator==(const FolderListing&) const = default;
};

struct FontLists {
    std::mutex mutex;
    // Tells lists not yet read from lists read and found empty, so a system without fonts isn't
    // searched again at each lock.
    bool read = false;
    FolderListing listing;
    std::vector<std::shared_ptr<const FaceDescription>> installed;
    std::map<std::string, PrivateFontFile> privateFiles;
};

// Never destroyed: read until the last thread ends.
FontLists& Lists() {
    static auto* lists = new FontLists;
    return *lists;
}

std::atomic<std::uint64_t> generation{0};

std::vector<std::string> Folders(const std::string& variable) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    // Cuts at the colons and skips empty parts: "/a::/b" gives "/a" and "/b". When no colon is
    // left, `end` is the text's length, and the next start lies beyond it and ends the loop.
    while (start <= variable.size()) {
        const std::size_t end = std::min(variable.find(':', start), variable.size());
        if (end > start) folders.push_back(variable.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

FolderListing ListFolders() {
    FolderListing listing;
    const char* variable = std::getenv("TYPORAN_FONT_DIRS");
    // A variable that is set but empty isn't replaced by the default: it names no folders, so no
    // fonts are installed.
    listing.variable = variable != nullptr ? variable : "/usr/share/fonts";
    for (const std::string& folder : Folders(listing.variable)) {
        std::vector<std::tuple<std::string, std::uintmax_t, fs::file_time_type>> files;
        std::error_code error;
        // The error code form doesn't throw on file system errors. A folder that is missing or
        // can't be read adds what was found before the error, perhaps nothing, and the next folder
        // is still searched.
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            // Kept apart from `error`, so that trouble with a single file doesn't end the walk of
            // its folder.
            std::error_code ignored;
            if (!it->is_regular_file(ignored)) continue;
            files.emplace_back(it->path().string(), it->file_size(ignored), it->last_write_time(ignored));
        }
        // Directory order is unspecified, so the files are sorted; otherwise two walks over
        // unchanged folders could compare as different. Sorting folder by folder keeps the order
        // of the variable between folders.
        std::sort(files.begin(), files.end());
        listing.files.insert(listing.files.end(), files.begin(), files.end());
    }
    return listing;
}

// The caller must hold the mutex. If FreeType can't start, the installed list is left empty yet
// counts as read, and it stays so until a rescan finds a different listing.
void ReadInstalled(FontLists& lists, FolderListing listing) {
    lists.installed.clear();
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) == 0) {
        const FreeTypeLibrary library(raw);
        for (const auto& file : listing.files)
            for (FaceDescription& face : DescribeFontFile(library.get(), std::get<0>(file))) {
                // An installed face whose style is plainly Bold is bold
                // whatever its weight class says, as the desktop's font
                // configuration has it for the semi-bold classes of the
                // Nanum fonts. A private font keeps its weight class.
                if (face.style == "Bold") face.weight = std::max(face.weight, kBoldWeight);
                lists.installed.push_back(std::make_shared<const FaceDescription>(std::move(face)));
            }
    }
    lists.listing = std::move(listing);
    lists.read = true;
    // Raised after the new list is in place and while the mutex is still held, so whoever sees the
    // new number and then takes the lock finds the new fonts.
    ++generation;
}

}  // namespace

// The member initializer takes the mutex before the body tests `read`, so two threads starting
// together can't both read the fonts.
FontListsLock::FontListsLock() : lock_(Lists().mutex) {
    if (!Lists().read) ReadInstalled(Lists(), ListFolders());
}

const std::vector<std::shared_ptr<const FaceDescription>>& FontListsLock::Installed() const {
    // The reference is good while this lock is held; to keep a face longer, copy its shared
    // pointer, which outlives a rescan.
    return Lists().installed;
}

std::map<std::string, PrivateFontFile>& FontListsLock::PrivateFiles() const { return Lists().privateFiles; }

void FontListsLock::PrivateFilesChanged() const { ++generation; }

bool RescanInstalledFonts() {
    // Takes the mutex directly and not through FontListsLock, whose constructor would read the
    // fonts and also lock a mutex that isn't recursive.
    std::lock_guard lock(Lists().mutex);
    FolderListing listing = ListFolders();
    // Lists that were not read before are read now whatever the listing, and that counts as a
    // change.
    if (Lists().read && listing == Lists().listing) return false;
    ReadInstalled(Lists(), std::move(listing));
    return true;
}

std::uint64_t PrivateFontsGeneration() { return generation.load(); }

}  // namespace typoran::platform
