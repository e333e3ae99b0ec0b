/*
 * Tallies the characters of a TextCollection, sorts each into one GlyphSource, and writes the
 * result as text or JSON. CheckText builds the TextCheck, asking SourceOf once for each distinct
 * character; TextCheckText and TextCheckJson only format it. Files are kept as indices into
 * TextCollection::files, so both need the very collection the check was made from. The font's path
 * and those of the files reach either output through ShownPathText.
 */
#include "librarytext/TextCheck.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "codepoints/CodePointRange.h"
#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "generation/InklessCharacters.h"
#include "librarytext/LegacyText.h"

namespace typoran {

namespace {

// The character itself where it prints as one: not a blank, control or
// format character, and no surrogate.
std::string Printed(char32_t character) {
    // The range test guards the cast: a character above U+FFFF is never asked about and is printed
    // as it is.
    if (character <= 0xFFFF && DrawsWithoutInk(static_cast<CodePoint>(character))) return "";
    return EncodeCharacter(character);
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

constexpr const char* kTableHeading = "  code point  from        uses  character  files\n";

// One row of the table: code point, source, uses, the character in a
// column of its own, its first files.
std::string Row(const UsedCharacter& used, const TextCollection& collection) {
    // These fields fill 32 columns while the count has at most six digits, so the character starts
    // under its word in kTableHeading. A change of a width here needs the same change there.
    char line[64];
    std::snprintf(line, sizeof line, "  %-10s  %-9s %6zu  ", CodePointName(std::uint32_t(used.character)).c_str(),
                  GlyphSourceName(used.source), used.uses);
    std::string files;
    for (std::size_t i = 0; i < used.files.size(); ++i)
        files += (i == 0 ? "" : ", ") + ShownPathText(collection.files[used.files[i]]);
    // Used in five files, a character names the first three and ends in "and 2 more".
    if (used.fileCount > used.files.size())
        files += " and " + std::to_string(used.fileCount - used.files.size()) + " more";
    const std::string printed = Printed(used.character);
    const std::size_t columns = printed.empty() ? 0 : IsWide(used.character) ? 2 : 1;
    // The padding counts terminal columns, not bytes: a Hangul syllable takes three bytes but two
    // columns, so nine blanks follow it, and a character that is not printed leaves all eleven
    // blank.
    return line + printed + std::string(11 - columns, ' ') + files + "\n";
}

}  // namespace

GlyphSource SourceOf(const FontImage& font, char32_t character) {
    // This comes first because the cast below only holds code points up to U+FFFF.
    if (character > 0xFFFF) return GlyphSource::Beyond;
    const auto cp = static_cast<CodePoint>(character);
    // An empty cell is Blank even where the base image's is empty too. A character that needs no
    // ink goes on to the comparison: a space is Base, or Converted once its width differs.
    if (font.Cell(cp).IsEmpty() && !DrawsWithoutInk(cp)) return GlyphSource::Blank;
    const FontImage& base = BaseFontImage();
    if (font.Cell(cp) != base.Cell(cp) || font.Width(cp) != base.Width(cp)) return GlyphSource::Converted;
    return GlyphSource::Base;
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
            // try_emplace inserts only for a character not met before, and `first` tells which
            // case it was. If "a" stands once in each of three texts, two of file 0 and one of
            // file 1, it ends with 3 uses, a fileCount of 2 and the files 0 and 1. This counts
            // right only while the texts of one file stand together in the collection.
            const auto [last, first] = lastFile.try_emplace(c, text.file);
            if (!first && last->second == text.file) continue;
            last->second = text.file;
            ++entry.fileCount;
            if (entry.files.size() < kListedFiles) entry.files.push_back(text.file);
        }
    }
    TextCheck check;
    check.font = fontPath;
    // The map is walked in ascending key order, which gives TextCheck::characters its code-point
    // order. The entries are moved out, so the map is spent afterwards.
    for (auto& [c, entry] : used) {
        entry.character = c;
        entry.source = SourceOf(font, c);
        // The enumerator's value is the index, so kGlyphSourceCount must keep pace with
        // GlyphSource.
        ++check.bySource[std::size_t(entry.source)];
        check.characters.push_back(std::move(entry));
    }
    return check;
}

std::string ShownPathText(const std::filesystem::path& path) {
    std::string text;
    // The tests look at decoded characters, not bytes: bytes from 0x80 to 0x9F also occur inside
    // the UTF-8 of ordinary text, Hangul included, and replacing those would break it.
    for (const char32_t c : Utf8Characters(ValidUtf8(DecodePathText(path))))
        text += c < 0x20 || c == 0x7F ? " " : c >= 0x80 && c <= 0x9F ? "\uFFFD" : EncodeCharacter(c);
    return text;
}

std::string TextCheckText(const TextCheck& check, const TextCollection& collection, ListedCharacters listed) {
    const auto count = [&](GlyphSource source) { return check.bySource[std::size_t(source)]; };
    // The first number counts everything reached, also a file that was then skipped for bad tags
    // or its size, so the counts by kind may add up to less.
    std::string text = "Read " + Count(collection.files.size(), "file or folder", "files and folders") + ": " +
                       Count(collection.folders, "folder", "folders") + ", " +
                       Count(collection.audioFiles, "audio file", "audio files") + ", " +
                       Count(collection.playlists, "playlist", "playlists") + ", " +
                       Count(collection.lyrics, "lyrics file", "lyrics files") + ", " +
                       Count(collection.textFiles, "text file", "text files") + "; " +
                       std::to_string(collection.problems.size()) + " skipped.\n";

    const std::string font = "\"" + ShownPathText(check.font) + "\"";
    const std::size_t used = check.characters.size();
    const std::size_t failing = count(GlyphSource::Blank) + count(GlyphSource::Beyond);
    // Each character has exactly one source, so these two numbers add up to the characters that do
    // not fail: of 100 used with 3 blank and 1 beyond, they share 96.
    const std::string others = std::to_string(count(GlyphSource::Converted)) + " converted, " +
                               std::to_string(count(GlyphSource::Base)) + " from the base image";
    // A collection without text ends up here too, and gets no hint at --all because there is
    // nothing to list.
    if (failing == 0) {
        text += font + " shows all " + Count(used, "character", "characters") + " used (" + others + ")";
        text += used == 0 || listed == ListedCharacters::Every ? ".\n" : "; --all lists them.\n";
    } else {
        std::string kinds;
        if (count(GlyphSource::Blank) > 0)
            kinds += std::to_string(count(GlyphSource::Blank)) + " blank (the player shows nothing there)";
        if (count(GlyphSource::Beyond) > 0)
            kinds += std::string(kinds.empty() ? "" : ", ") + std::to_string(count(GlyphSource::Beyond)) +
                     " beyond U+FFFF (the player cannot hold " + (count(GlyphSource::Beyond) == 1 ? "it" : "them") +
                     ")";
        text += font + " cannot show " + std::to_string(failing) + " of the " + Count(used, "character", "characters") +
                " used: " + kinds + ".\n";
        // The most used first: those are the blanks seen most often.
        std::vector<const UsedCharacter*> failed;
        // The pointers refer into check.characters, which stays unchanged while they are in use;
        // sorting them leaves the check in code-point order.
        for (const UsedCharacter& character : check.characters)
            if (IsFailing(character.source)) failed.push_back(&character);
        // The stable sort keeps characters with equally many uses in code-point order, so the same
        // check always prints the same table.
        std::stable_sort(failed.begin(), failed.end(),
                         [](const UsedCharacter* a, const UsedCharacter* b) { return a->uses > b->uses; });
        text += kTableHeading;
        for (const UsedCharacter* character : failed) text += Row(*character, collection);
        text += "The other " + std::to_string(used - failing) + " have glyphs (" + others + ")";
        text += listed == ListedCharacters::Every ? ".\n" : "; --all lists every character.\n";
    }
    // The files read as code page 949, after the problem: an old library
    // has many.
    const std::vector<Cp949Decoding>& decoded = collection.decodedFromCp949;
    // With five decodings and only the failing characters listed, three are named and the line
    // after the loop tells of 2 more.
    const std::size_t named =
        listed == ListedCharacters::Every ? decoded.size() : std::min(decoded.size(), kListedFiles);
    for (std::size_t i = 0; i < named; ++i)
        text += "Decoded from code page 949: \"" + ShownPathText(collection.files[decoded[i].file]) + "\" (" +
                decoded[i].what + ")\n";
    if (named < decoded.size())
        text += "Decoded from code page 949: " + std::to_string(decoded.size() - named) + " more; --all lists them.\n";
    // The failing characters appear a second time here, in their place among the others.
    if (listed == ListedCharacters::Every && used > 0) {
        text += "Every character used, in code-point order:\n";
        text += kTableHeading;
        for (const UsedCharacter& character : check.characters) text += Row(character, collection);
    }
    return text;
}

std::string TextCheckJson(const TextCheck& check, const TextCollection& collection) {
    using Json = nlohmann::ordered_json;
    // ordered_json keeps keys in the order they are added, so the order of the statements below is
    // the order in the output.
    Json document;
    document["file"] = ShownPathText(check.font);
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
        decoded.push_back({{"file", ShownPathText(collection.files[decoding.file])}, {"what", decoding.what}});
    document["decodedFromCp949"] = std::move(decoded);
    Json problems = Json::array();
    // dump throws on a string that is not valid UTF-8, so the lines go through ValidUtf8 first.
    for (const std::string& problem : collection.problems) problems.push_back(ValidUtf8(problem));
    document["skipped"] = std::move(problems);
    Json summary = Json::object();
    // Every source gets its key, also with a count of zero, so a script need not test for it.
    for (std::size_t i = 0; i < kGlyphSourceCount; ++i) summary[GlyphSourceName(GlyphSource(i))] = check.bySource[i];
    document["summary"] = std::move(summary);
    Json characters = Json::array();
    for (const UsedCharacter& used : check.characters) {
        Json files = Json::array();
        for (const std::size_t file : used.files) files.push_back(ShownPathText(collection.files[file]));
        // A braced list of pairs that each start with a string becomes a JSON object. The
        // character is written here even when it leaves no ink, unlike in Row.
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
