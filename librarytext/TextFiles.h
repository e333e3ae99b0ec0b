#pragma once
// The text the player shows from playlists (.m3u, .m3u8, .pls), lyrics
// (.lrc) and plain text files (.txt): the lines a person reads, without
// the files' own markup.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "librarytext/LegacyText.h"

namespace typoran {

enum class TextFileKind { M3uPlaylist, PlsPlaylist, Lyrics, PlainText };

// The kind of a file of this name, by its extension in any case; nullopt
// for any other file.
std::optional<TextFileKind> TextFileKindOf(const std::filesystem::path& path);

struct TextFileLines {
    std::vector<std::string> lines;  // UTF-8, each non-empty
    LegacyEncoding encoding = LegacyEncoding::Ascii;
};

// The lines shown of a file of `kind` that holds `bytes`, decoded as
// DecodeTextBytes does. A playlist gives its titles (#EXTINF, TitleN=) and
// the file name of each entry; lyrics give the text after the time stamps
// and the title, artist and album of their header; plain text every line.
// A pure function.
TextFileLines ShownLines(TextFileKind kind, std::string_view bytes);

}  // namespace typoran
