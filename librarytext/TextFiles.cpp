/*
 * Turns the bytes of a playlist, lyrics or text file into the lines a person reads. ShownLines
 * decodes the bytes once and hands the UTF-8 text to the reader for the given kind; each reader
 * splits it with Lines, picks out what is shown and passes that to Add, which trims it, drops it
 * when empty and copies it into the result. Lines gives views into the decoded text, so that text
 * must outlive the reader. TextFileKindOf chooses a kind from the name alone and never opens the
 * file.
 */
#include "librarytext/TextFiles.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace typoran {

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for a negative char, which a
// byte of a UTF-8 sequence can be.
std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// The lines of `text`, each trimmed; LF, CR LF and CR all end a line.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        lines.push_back(Trimmed(text.substr(0, end)));
        if (end == std::string_view::npos) break;
        // CR LF goes as one ending; taken singly it would put an empty line between each two
        // lines. A text that ends with a line end gives no extra line after it.
        text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
    }
    return lines;
}

// The name a player shows for a playlist entry: its last path component,
// for a local path with either separator or a URL.
std::string_view EntryName(std::string_view entry) {
    // The later of the two separators counts. An entry that ends in one gives an empty name, which
    // Add then drops.
    const std::size_t slash = entry.find_last_of("/\\");
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

void Add(std::vector<std::string>& lines, std::string_view line) {
    line = Trimmed(line);
    if (!line.empty()) lines.emplace_back(line);
}

void M3uLines(std::string_view text, std::vector<std::string>& shown) {
    for (std::string_view line : Lines(text)) {
        if (line.starts_with("#EXTINF:")) {
            // The title starts after the first comma, so later commas stay in it:
            // "#EXTINF:215,Low, Slow" gives "Low, Slow". Without a comma nothing is shown.
            const std::size_t comma = line.find(',');
            if (comma != std::string_view::npos) Add(shown, line.substr(comma + 1));
        } else if (line.starts_with("#PLAYLIST:") || line.starts_with("#EXTALB:") || line.starts_with("#EXTART:")) {
            Add(shown, line.substr(line.find(':') + 1));
        } else if (!line.starts_with("#")) {
            Add(shown, EntryName(line));
        }
    }
}

void PlsLines(std::string_view text, std::vector<std::string>& shown) {
    for (std::string_view line : Lines(text)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = Lowered(std::string(line.substr(0, equals)));
        const std::string_view value = line.substr(equals + 1);
        // A prefix is enough, as the entry's number is part of the key: "file12" matches,
        // "numberofentries" matches neither.
        if (key.starts_with("title")) Add(shown, value);
        if (key.starts_with("file")) Add(shown, EntryName(value));
    }
}

// Removes the <mm:ss.xx> stamps of each word in enhanced lyrics.
std::string WithoutWordStamps(std::string_view line) {
    std::string text;
    while (!line.empty()) {
        const std::size_t open = line.find('<');
        const std::size_t close = open == std::string_view::npos ? open : line.find('>', open);
        const bool stamp = close != std::string_view::npos && close > open + 1 &&
                           std::isdigit(static_cast<unsigned char>(line[open + 1]));
        if (!stamp) {
            // A "<" that opens no stamp is kept as text and the search goes on behind it: "I <3
            // you" gives "I <" first and then "3 you".
            text += line.substr(0, open == std::string_view::npos ? line.size() : open + 1);
            if (open == std::string_view::npos) break;
            line.remove_prefix(open + 1);
            continue;
        }
        // Only the stamp itself goes, so "<00:12.50>Hel<00:13.00>lo" gives "Hello".
        text += line.substr(0, open);
        line.remove_prefix(close + 1);
    }
    return text;
}

void LrcLines(std::string_view text, std::vector<std::string>& shown) {
    // The header tags the player shows; [length:], [offset:], [by:] and the
    // like are for the player itself.
    constexpr std::array<std::string_view, 4> kShownTags{"ti", "ar", "al", "au"};
    for (std::string_view line : Lines(text)) {
        // Takes off leading tags one by one: "[00:12.00][00:40.00]Hello" loses both and shows
        // "Hello" once. A "[" that is never closed ends the loop and stays as text.
        while (line.starts_with("[")) {
            const std::size_t close = line.find(']');
            if (close == std::string_view::npos) break;
            const std::string_view tag = line.substr(1, close - 1);
            const std::size_t colon = tag.find(':');
            // A tag that starts with a digit is a time stamp, which also holds a colon but is
            // never a header.
            if (colon != std::string_view::npos && !tag.empty() && !std::isdigit(static_cast<unsigned char>(tag[0]))) {
                const std::string name = Lowered(std::string(tag.substr(0, colon)));
                if (std::find(kShownTags.begin(), kShownTags.end(), name) != kShownTags.end())
                    Add(shown, tag.substr(colon + 1));
            }
            line.remove_prefix(close + 1);
        }
        Add(shown, WithoutWordStamps(line));
    }
}

}  // namespace

std::optional<TextFileKind> TextFileKindOf(const std::filesystem::path& path) {
    // The extension is the part from the last dot, so "SONG.LRC" is lyrics. A file named just
    // ".lrc" has no extension and gives nullopt.
    const std::string extension = Lowered(path.extension().string());
    if (extension == ".m3u" || extension == ".m3u8") return TextFileKind::M3uPlaylist;
    if (extension == ".pls") return TextFileKind::PlsPlaylist;
    if (extension == ".lrc") return TextFileKind::Lyrics;
    if (extension == ".txt") return TextFileKind::PlainText;
    return std::nullopt;
}

TextFileLines ShownLines(TextFileKind kind, std::string_view bytes) {
    LegacyText text = DecodeTextBytes(bytes);
    TextFileLines shown;
    shown.encoding = text.encoding;
    switch (kind) {
        case TextFileKind::M3uPlaylist:
            M3uLines(text.utf8, shown.lines);
            break;
        case TextFileKind::PlsPlaylist:
            PlsLines(text.utf8, shown.lines);
            break;
        case TextFileKind::Lyrics:
            LrcLines(text.utf8, shown.lines);
            break;
        case TextFileKind::PlainText:
            for (std::string_view line : Lines(text.utf8)) Add(shown.lines, line);
            break;
    }
    return shown;
}

}  // namespace typoran
