/*
 * Walks the given paths and gathers the text of each file and folder into one TextCollection.
 * Visit looks at what a path is and hands it to VisitFolder, which calls Visit again for its
 * entries, or to VisitFile, which reads tags or lines of text. Both register the path through
 * Reached first, and the index it returns ties every text and decoding to its file. Trouble with
 * one path becomes a line in `problems` and the walk goes on.
 */
#include "librarytext/TextCollection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

#include "codepoints/Utf8.h"
#include "generation/InklessCharacters.h"
#include "io/Failure.h"
#include "librarytext/AudioTags.h"
#include "librarytext/LegacyText.h"
#include "librarytext/TextFiles.h"

namespace typoran {

namespace {

namespace fs = std::filesystem;

// A text file larger than this is no playlist, lyrics or note the player
// shows.
constexpr std::uintmax_t kLargestTextFile = 16u << 20;

using FileIdentity = std::pair<dev_t, ino_t>;

// The path as messages name it: decoded as the check reads it.
std::filesystem::path Shown(const fs::path& path) { return DecodePathText(path); }

// What a file that is neither a folder nor a regular file is, in words.
const char* SpecialKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "no regular file";
}

// The bytes of the text file `path`, at most `largest` of them. Opened
// without waiting (a named pipe put in its place never blocks) and read
// only when it is still a regular file.
Expected<std::string> ReadBytes(const fs::path& path, std::uintmax_t largest) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileFailure("read", Shown(path), errno);
    // The error comes in as an argument, read before close can overwrite errno.
    const auto failed = [&](int error) {
        ::close(fd);
        return FileFailure("read", Shown(path), error);
    };
    struct stat status {};
    if (::fstat(fd, &status) != 0) return failed(errno);
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Failure{"\"" + Shown(path).string() + "\" is " + SpecialKind(status.st_mode)};
    }
    std::string bytes;
    char buffer[1 << 16];
    // The limit itself is allowed: a file of exactly `largest` bytes gets one more read, which
    // returns 0 and ends the loop. A larger one stops at most one buffer past the limit.
    while (bytes.size() <= largest) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return failed(errno);
        if (got == 0) break;
        bytes.append(buffer, std::size_t(got));
    }
    ::close(fd);
    // It grew since it was looked at.
    if (bytes.size() > largest)
        return Failure{"\"" + Shown(path).string() + "\" grew past " + std::to_string(largest) + " bytes"};
    return bytes;
}

class Collector {
public:
    explicit Collector(const CollectionProgress& progress) : progress_(progress) {}

    // stat follows symlinks, so the identity is that of the target, and two names of one file
    // count as the same file.
    void Visit(const fs::path& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return Problem(FileFailure("read", Shown(path), errno).message);
        const FileIdentity identity{status.st_dev, status.st_ino};
        // A folder goes on without being marked as visited, because VisitFolder must look for a
        // loop first: a folder being read is in visited_ as well, and would be dropped here
        // without a word.
        if (S_ISDIR(status.st_mode)) return VisitFolder(path, identity);
        if (!visited_.insert(identity).second) return;
        if (S_ISREG(status.st_mode)) return VisitFile(path, std::uintmax_t(status.st_size));
        // Never opened: a named pipe would wait for a writer, a device
        // would be read without end.
        Problem("\"" + Shown(path).string() + "\" is " + SpecialKind(status.st_mode) + "; skipped");
    }

    TextCollection Take() { return std::move(collection_); }

private:
    void Problem(std::string line) { collection_.problems.push_back(std::move(line)); }

    // Files are only ever appended, so the index returned stays good for the whole walk.
    std::size_t Reached(const fs::path& path) {
        collection_.files.push_back(path);
        if (progress_) progress_(collection_.files.size(), path);
        return collection_.files.size() - 1;
    }

    void AddText(std::string_view utf8, std::size_t file) {
        std::u32string characters;
        // Control characters are dropped with nothing in their place: "a", a tab and "b" become
        // "ab". A text made of nothing else is not added.
        for (const char32_t c : Utf8Characters(utf8))
            if (c >= 0x20 && (c < 0x7F || c > 0x9F)) characters += c;
        if (!characters.empty()) collection_.texts.push_back({std::move(characters), file});
    }

    void AddName(const fs::path& path, std::size_t file) {
        const std::string name = path.filename().string();
        // A path given with a slash at its end has an empty filename, and "." and ".." name no
        // folder the player would show.
        if (name.empty() || name == "." || name == "..") return;
        const LegacyText text = DecodeTextBytes(name);
        if (text.encoding == LegacyEncoding::Cp949) collection_.decodedFromCp949.push_back({file, "name"});
        AddText(text.utf8, file);
    }

    void VisitFolder(const fs::path& path, FileIdentity identity) {
        if (ancestors_.count(identity) != 0)
            return Problem("\"" + Shown(path).string() +
                           "\" leads back to a folder it is in (a directory loop); not followed");
        if (!visited_.insert(identity).second) return;
        const std::size_t file = Reached(path);
        ++collection_.folders;
        AddName(path, file);

        std::error_code error;
        std::vector<fs::path> entries;
        // The dot rule holds for entries only; a path given by the caller is visited even when its
        // name begins with a dot.
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (!it->path().filename().string().starts_with(".")) entries.push_back(it->path());
        // A listing that fails midway drops the entries found so far, but the folder itself is
        // already counted and its name added.
        if (error) return Problem(FileFailure("read the folder", Shown(path), error.value()).message);
        // A directory is listed in no set order; sorting makes the files, the texts and the choice
        // of path for a file reached twice the same from run to run.
        std::sort(entries.begin(), entries.end());

        // The folder counts as an ancestor only while its entries are visited; left in the set, it
        // would make a later symlink to it from elsewhere look like a loop.
        ancestors_.insert(identity);
        for (const fs::path& entry : entries) Visit(entry);
        ancestors_.erase(identity);
    }

    void VisitFile(const fs::path& path, std::uintmax_t size) {
        const auto kind = TextFileKindOf(path);
        const bool audio = IsAudioFileName(path);
        // Leaving before Reached keeps the name of such a file out of the texts and the file out
        // of the counts.
        if (!kind && !audio) return;
        const std::size_t file = Reached(path);
        AddName(path, file);
        if (audio) return ReadTags(path, file);

        // From here on `kind` holds a value: a file without one is audio and has returned above.
        if (size > kLargestTextFile)
            return Problem("\"" + Shown(path).string() + "\" is too large for a " +
                           (*kind == TextFileKind::PlainText ? "text" : "playlist or lyrics") + " file (" +
                           std::to_string(size) + " bytes); skipped");
        // The size checked above is from the earlier stat, so ReadBytes holds the limit again
        // while it reads.
        auto bytes = ReadBytes(path, kLargestTextFile);
        if (!bytes) return Problem(bytes.failure().message + "; skipped");
        const TextFileLines shown = ShownLines(*kind, *bytes);
        if (shown.encoding == LegacyEncoding::Cp949) collection_.decodedFromCp949.push_back({file, "text"});
        for (const std::string& line : shown.lines) AddText(line, file);
        // The conditional picks which counter to raise, and only a file that was read gets this
        // far; playlists take every kind not named.
        ++(*kind == TextFileKind::Lyrics      ? collection_.lyrics
           : *kind == TextFileKind::PlainText ? collection_.textFiles
                                              : collection_.playlists);
    }

    void ReadTags(const fs::path& path, std::size_t file) {
        auto tags = ReadAudioTags(path);
        // The file's name was added before this, so it stays among the texts even when its tags
        // cannot be read.
        if (!tags) return Problem(tags.failure().message + "; skipped");
        ++collection_.audioFiles;
        for (const std::string& what : tags->decodedFromCp949) collection_.decodedFromCp949.push_back({file, what});
        for (const std::string& field : tags->fields) AddText(field, file);
    }

    // Held by reference, so the callback must outlive the collector, as the parameter of
    // CollectText does.
    const CollectionProgress& progress_;
    TextCollection collection_;
    std::set<FileIdentity> visited_;    // folders and files read
    std::set<FileIdentity> ancestors_;  // the folders the one being read is in
};

}  // namespace

TextCollection CollectText(std::span<const fs::path> paths, const CollectionProgress& progress) {
    Collector collector(progress);
    // One collector serves all the paths, so where they overlap, the first to reach a file decides
    // the path it is listed under.
    for (const fs::path& path : paths) collector.Visit(path);
    return collector.Take();
}

std::vector<CodePointRange> DrawnCodePointRanges(const TextCollection& collection) {
    // One flag for each code point removes duplicates and puts the characters in order without a
    // sort.
    std::vector<bool> used(kCodePointCount, false);
    for (const ShownText& text : collection.texts)
        for (const char32_t c : text.characters)
            if (c <= 0xFFFF && !DrawsWithoutInk(static_cast<CodePoint>(c))) used[c] = true;
    std::vector<CodePointRange> ranges;
    for (std::size_t u = 0; u < kCodePointCount; ++u) {
        if (!used[u]) continue;
        const auto cp = static_cast<CodePoint>(u);
        // A code point right after the last run extends it: U+0041, U+0042 and U+0044 give the
        // runs U+0041 to U+0042 and U+0044 alone.
        if (!ranges.empty() && std::size_t{ranges.back().last} + 1 == u)
            ranges.back().last = cp;
        else
            ranges.push_back({cp, cp});
    }
    return ranges;
}

}  // namespace typoran
