#include "librarytext/TextCheck.h"

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "generation/InklessCharacters.h"

namespace typoran {

namespace {

// The character itself where it prints as one: not a blank, control or
// format character, and no surrogate.
std::string Printed(char32_t character) {
    if (character <= 0xFFFF && DrawsWithoutInk(static_cast<CodePoint>(character))) return "";
    return EncodeCharacter(character);
}

// A path fit for one line of a terminal or a JSON string: stray bytes as
// U+FFFD, control characters as blanks.
std::string PathText(const std::filesystem::path& path) {
    std::string text = ValidUtf8(path.string());
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// Whether a terminal gives `character` two columns: Hangul, CJK, the
// fullwidth forms, most emoji.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
           (c >= 0x20000 && c <= 0x3FFFD);
}

std::string Count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

namespace {

bool IsConverted(const FontImage& font, CodePoint cp) {
    const FontImage& base = BaseFontImage();
    return font.Cell(cp) != base.Cell(cp) || font.Width(cp) != base.Width(cp);
}

// A cell and its width as one key.
std::string CellKey(const FontImage& font, CodePoint cp) {
    const auto& bytes = font.Cell(cp).bytes();
    std::string key(bytes.begin(), bytes.end());
    key.push_back(char(font.Width(cp)));
    return key;
}

}  // namespace

GlyphSources::GlyphSources(const FontImage& font) : font_(font), box_(kCodePointCount, false) {
    std::map<std::string, std::vector<CodePoint>> sharing;
    for (std::uint32_t cp = 0; cp < kCodePointCount; ++cp)
        if (!font.Cell(CodePoint(cp)).IsEmpty() && IsConverted(font, CodePoint(cp)))
            sharing[CellKey(font, CodePoint(cp))].push_back(CodePoint(cp));
    for (const auto& [key, codePoints] : sharing)
        if (codePoints.size() >= std::size_t(kBoxShare))
            for (const CodePoint cp : codePoints) box_[cp] = true;
}

GlyphSource GlyphSources::Of(char32_t character) const {
    if (character > 0xFFFF) return GlyphSource::Beyond;
    const auto cp = static_cast<CodePoint>(character);
    if (font_.Cell(cp).IsEmpty() && !DrawsWithoutInk(cp)) return GlyphSource::Blank;
    if (box_[cp]) return GlyphSource::Box;
    return IsConverted(font_, cp) ? GlyphSource::Converted : GlyphSource::Base;
}

const char* GlyphSourceName(GlyphSource source) {
    switch (source) {
        case GlyphSource::Converted:
            return "converted";
        case GlyphSource::Base:
            return "base";
        case GlyphSource::Blank:
            return "blank";
        case GlyphSource::Beyond:
            return "beyond";
        case GlyphSource::Box:
            return "box";
    }
    return "";
}

TextCheck CheckText(const FontImage& font, const std::filesystem::path& fontPath, const TextCollection& collection) {
    std::map<char32_t, UsedCharacter> used;
    std::map<char32_t, std::size_t> lastFile;  // texts come file by file: a file met again is the last one
    for (const ShownText& text : collection.texts) {
        for (const char32_t c : text.characters) {
            UsedCharacter& entry = used[c];
            ++entry.uses;
            const auto [last, first] = lastFile.try_emplace(c, text.file);
            if (!first && last->second == text.file) continue;
            last->second = text.file;
            ++entry.fileCount;
            if (entry.files.size() < kListedFiles) entry.files.push_back(text.file);
        }
    }
    TextCheck check;
    check.font = fontPath;
    const GlyphSources sources(font);
    for (auto& [c, entry] : used) {
        entry.character = c;
        entry.source = sources.Of(c);
        ++check.bySource[std::size_t(entry.source)];
        check.characters.push_back(std::move(entry));
    }
    return check;
}

std::string TextCheckText(const TextCheck& check, const TextCollection& collection) {
    const auto& by = check.bySource;
    std::string text = "Read " + Count(collection.files.size(), "file or folder", "files and folders") + ": " +
                       Count(collection.folders, "folder", "folders") + ", " +
                       Count(collection.audioFiles, "audio file", "audio files") + ", " +
                       Count(collection.playlists, "playlist", "playlists") + ", " +
                       Count(collection.lyrics, "lyrics file", "lyrics files") + ", " +
                       Count(collection.textFiles, "text file", "text files") + "; " +
                       std::to_string(collection.problems.size()) + " skipped.\n";
    for (const Cp949Decoding& decoding : collection.decodedFromCp949)
        text += "Decoded from code page 949: \"" + PathText(collection.files[decoding.file]) + "\" (" + decoding.what +
                ")\n";
    text += "Characters used in \"" + PathText(check.font) + "\": " + std::to_string(check.characters.size()) + " (" +
            std::to_string(by[std::size_t(GlyphSource::Converted)]) + " converted, " +
            std::to_string(by[std::size_t(GlyphSource::Base)]) + " from the base image, " +
            std::to_string(by[std::size_t(GlyphSource::Blank)]) + " blank, " +
            std::to_string(by[std::size_t(GlyphSource::Box)]) + " missing-glyph boxes, " +
            std::to_string(by[std::size_t(GlyphSource::Beyond)]) + " beyond U+FFFF)\n";
    if (check.characters.empty()) return text;
    text += "  code point  from        uses  character  files\n";
    for (const UsedCharacter& used : check.characters) {
        char line[64];
        std::snprintf(line, sizeof line, "  %-10s  %-9s %6zu  ", CodePointName(std::uint32_t(used.character)).c_str(),
                      GlyphSourceName(used.source), used.uses);
        std::string files;
        for (std::size_t i = 0; i < used.files.size(); ++i)
            files += (i == 0 ? "" : ", ") + PathText(collection.files[used.files[i]]);
        if (used.fileCount > used.files.size())
            files += " and " + std::to_string(used.fileCount - used.files.size()) + " more";
        const std::string printed = Printed(used.character);
        // The character in a column of its own.
        const std::size_t columns = printed.empty() ? 0 : IsWide(used.character) ? 2 : 1;
        text += line + printed + std::string(11 - columns, ' ') + files + "\n";
    }
    return text;
}

std::string TextCheckJson(const TextCheck& check, const TextCollection& collection) {
    using Json = nlohmann::ordered_json;
    Json document;
    document["file"] = PathText(check.font);
    document["read"] = {
        {"filesAndFolders", collection.files.size()},
        {"folders", collection.folders},
        {"audioFiles", collection.audioFiles},
        {"playlists", collection.playlists},
        {"lyrics", collection.lyrics},
        {"textFiles", collection.textFiles},
    };
    Json decoded = Json::array();
    for (const Cp949Decoding& decoding : collection.decodedFromCp949)
        decoded.push_back({{"file", PathText(collection.files[decoding.file])}, {"what", decoding.what}});
    document["decodedFromCp949"] = std::move(decoded);
    Json problems = Json::array();
    for (const std::string& problem : collection.problems) problems.push_back(ValidUtf8(problem));
    document["skipped"] = std::move(problems);
    Json summary = Json::object();
    for (std::size_t i = 0; i < kGlyphSourceCount; ++i) summary[GlyphSourceName(GlyphSource(i))] = check.bySource[i];
    document["summary"] = std::move(summary);
    Json characters = Json::array();
    for (const UsedCharacter& used : check.characters) {
        Json files = Json::array();
        for (const std::size_t file : used.files) files.push_back(PathText(collection.files[file]));
        characters.push_back({{"codePoint", CodePointName(std::uint32_t(used.character))},
                              {"character", EncodeCharacter(used.character)},
                              {"from", GlyphSourceName(used.source)},
                              {"uses", used.uses},
                              {"fileCount", used.fileCount},
                              {"files", std::move(files)}});
    }
    document["characters"] = std::move(characters);
    return document.dump(2) + "\n";
}

}  // namespace typoran
