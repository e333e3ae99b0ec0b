#pragma once
// Every piece of text the player would show from a music library: the
// names of its folders and files, the tags of its audio files, its
// playlists, lyrics and plain text files, gathered from files and folders
// (folders read recursively, symlinks followed).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "codepoints/CodePointRange.h"

namespace typoran {

// One piece of text as the player shows it, such as a title or a name.
struct ShownText {
    std::u32string characters;  // without control characters; may hold characters above U+FFFF
    std::size_t file;           // its file in TextCollection::files
};

struct Cp949Decoding {
    std::size_t file;  // in TextCollection::files
    std::string what;  // "ID3v1", "ID3v2", "name", "text"
};

struct TextCollection {
    std::vector<std::filesystem::path> files;  // every file and folder read, each once, as reached from the paths
    std::vector<ShownText> texts;              // in the order read
    std::vector<Cp949Decoding> decodedFromCp949;
    // What was skipped and why, one line each, naming the file as
    // DecodePathText decodes it: unreadable files, named pipes, devices and
    // sockets (never opened), directory loops, bad tags and tags too large,
    // empty audio files.
    std::vector<std::string> problems;
    std::size_t folders = 0, audioFiles = 0, playlists = 0, lyrics = 0, textFiles = 0;
};

// Called now and then while files are read: how many files and folders
// were reached so far, and the one being read.
using CollectionProgress = std::function<void(std::size_t reached, const std::filesystem::path& current)>;

// Gathers the text of `paths`, each a file or a folder. Entries whose names
// begin with "." are left out, and so are regular files of kinds the player
// shows no text of (pictures, say): their names too. A folder or file reached
// twice (through a symlink) is read once; a symlink that leads back into
// a folder it is in is a loop, told and not followed. Bad input is told
// in `problems` and skipped; the gathering itself never fails. Reads tags
// through ReadAudioTags, so it is not thread-safe either.
TextCollection CollectText(std::span<const std::filesystem::path> paths, const CollectionProgress& progress = {});

// The code points of every character `collection` shows that a font file
// can hold (up to U+FFFF) and that leaves ink (no blank, control or format
// character), as runs of consecutive code points in code-point order:
// what a font must draw to show the collection whole.
std::vector<CodePointRange> DrawnCodePointRanges(const TextCollection& collection);

}  // namespace typoran
