// The text a music library shows: legacy bytes decoded, the lines of
// playlists and lyrics, and the whole gathering over a library written
// with TagLib, bad input and all.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "codepoints/Utf8.h"
#include "librarytext/LegacyText.h"
#include "librarytext/TextCollection.h"
#include "librarytext/TextFiles.h"
#include "tests/support/MusicLibrary.h"

namespace typoran {
namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::MusicLibrary;

TEST(LegacyText, TakesCodePage949ForKoreanBytesAndLatin1ForAccentedLetters) {
    const struct {
        std::string bytes;
        std::string utf8;
        LegacyEncoding encoding;
    } cases[] = {
        {"Plain", "Plain", LegacyEncoding::Ascii},
        {testing_support::kCp949Title, "좋은 날", LegacyEncoding::Cp949},
        {"\x94\xEE", "뷁", LegacyEncoding::Cp949},                    // a syllable code page 949 adds
        {"Beyonc\xE9", "Beyoncé", LegacyEncoding::Latin1},            // a lead byte at the end
        {"\xC5ngstr\xF6m", "Ångström", LegacyEncoding::Latin1},       // C5 6E would be a syllable
        {"Caf\xE9 del Mar", "Café del Mar", LegacyEncoding::Latin1},  // E9 20 is no character
        {"Se\xF1or \xC0 la", "Señor À la", LegacyEncoding::Latin1},   // F1 6F is no character
    };
    for (const auto& c : cases) {
        const LegacyText text = DecodeLegacyText(c.bytes);
        EXPECT_EQ(text.utf8, c.utf8) << c.utf8;
        EXPECT_EQ(text.encoding, c.encoding) << c.utf8;
    }
    // Text that is UTF-8 stays so, its byte-order mark dropped.
    EXPECT_EQ(DecodeTextBytes("\xEF\xBB\xBF좋은 날").utf8, "좋은 날");
    EXPECT_EQ(DecodeTextBytes("좋은 날").encoding, LegacyEncoding::Utf8);
    // A path, one name at a time: a folder in UTF-8, a name in code page
    // 949 as an old player wrote it.
    EXPECT_EQ(DecodePathText("music/가요/\xBB\xE7\xB6\xFB\xC7\xDF\xB4\xF8.mp3"), "music/가요/사랑했던.mp3");
    EXPECT_EQ(DecodePathText("/\xBF\xBE\xB3\xAF//Caf\xE9/"), "/옛날//Café/");
}

TEST(TextFiles, GiveTheLinesThePlayerShowsWithoutTheirMarkup) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } cases[] = {
        {"a.m3u8",
         "#EXTM3U\r\n#EXTINF:229,아이유 - 좋은 날\r\nC:\\Music\\좋은 날.mp3\r\n\r\nhttp://x/y/라디오.mp3\r\n",
         {"아이유 - 좋은 날", "좋은 날.mp3", "라디오.mp3"}},
        {"a.pls",
         "[playlist]\nFile1=/m/Déjà Vu.flac\nTitle1=Beyoncé - Déjà Vu\nLength1=200\nNumberOfEntries=1\n",
         {"Déjà Vu.flac", "Beyoncé - Déjà Vu"}},
        {"a.lrc",
         "[ti:좋은 날]\n[ar:아이유]\n[length:03:49]\n[00:01.00][00:30.00]눈물이\n[00:05.50]<00:05.50>고개를 "
         "<00:06.00>들어\n",
         {"좋은 날", "아이유", "눈물이", "고개를 들어"}},
        {"a.txt", "one\r\n\ttwo \rthree", {"one", "two", "three"}},
    };
    for (const auto& c : cases) {
        const auto kind = TextFileKindOf(c.name);
        ASSERT_TRUE(kind) << c.name;
        EXPECT_EQ(ShownLines(*kind, c.bytes).lines, c.lines) << c.name;
    }
    EXPECT_FALSE(TextFileKindOf("cover.jpg"));
    // A playlist saved in code page 949.
    const TextFileLines legacy = ShownLines(TextFileKind::M3uPlaylist, "#EXTINF:1," + testing_support::kCp949Title);
    EXPECT_EQ(legacy.lines, std::vector<std::string>{"좋은 날"});
    EXPECT_EQ(legacy.encoding, LegacyEncoding::Cp949);
}

// Each text of `collection` with the name of its file.
std::multiset<std::pair<std::string, std::string>> TextsByFile(const TextCollection& collection) {
    std::multiset<std::pair<std::string, std::string>> texts;
    for (const ShownText& text : collection.texts) {
        std::string utf8;
        for (const char32_t c : text.characters) utf8 += EncodeCharacter(c);
        texts.emplace(collection.files[text.file].filename().string(), utf8);
    }
    return texts;
}

TEST(TextCollection, GathersNamesTagsPlaylistsAndLyricsOfALibraryWrittenWithTagLib) {
    MusicLibrary library;
    WriteMusicLibrary(library);
    const fs::path paths[] = {library.root};
    const TextCollection collection = CollectText(paths);

    const std::multiset<std::pair<std::string, std::string>> expected{
        {"music", "music"},
        {"list.m3u", "list.m3u"},
        {"list.m3u", "아이유 - 좋은 날"},
        {"list.m3u", "아이유 - 좋은 날.mp3"},
        {"list.m3u", "Beyoncé - Déjà Vu"},
        {"list.m3u", "Beyoncé - Déjà Vu.flac"},
        {"Café", "Café"},
        {"Beyoncé - Déjà Vu.flac", "Beyoncé - Déjà Vu.flac"},
        {"Beyoncé - Déjà Vu.flac", "Déjà Vu"},
        {"Beyoncé - Déjà Vu.flac", "Beyoncé"},
        {"Sigur Rós.ogg", "Sigur Rós.ogg"},
        {"Sigur Rós.ogg", "Hoppípolla \U0001F3B5"},
        {"가요", "가요"},
        {"아이유 - 좋은 날.mp3", "아이유 - 좋은 날.mp3"},
        {"아이유 - 좋은 날.mp3", "좋은 날"},
        {"아이유 - 좋은 날.mp3", "아이유"},
        {"옛 노래.mp3", "옛 노래.mp3"},
        {"옛 노래.mp3", "좋은 날"},
        {"옛 노래.mp3", "뷁"},
        {"좋은 날.lrc", "좋은 날.lrc"},
        {"좋은 날.lrc", "좋은 날"},
        {"좋은 날.lrc", "눈물이 차올라서"},
        {"좋은 날.lrc", "고개를 들어"},
    };
    EXPECT_EQ(TextsByFile(collection), expected);
    ASSERT_EQ(collection.decodedFromCp949.size(), 1u);
    EXPECT_EQ(collection.files[collection.decodedFromCp949[0].file].filename(), "옛 노래.mp3");
    EXPECT_EQ(collection.decodedFromCp949[0].what, "ID3v1");
    EXPECT_EQ(collection.problems, std::vector<std::string>{});
    EXPECT_EQ(collection.folders, 3u);
    EXPECT_EQ(collection.audioFiles, 4u);
    EXPECT_EQ(collection.playlists, 1u);
    EXPECT_EQ(collection.lyrics, 1u);
}

TEST(TextCollection, TellsEachBadInputInOneLineAndReadsTheRest) {
    MusicLibrary library;
    WriteMusicLibrary(library);
    const fs::path korean = library.root / "가요";
    fs::create_directory_symlink("..", korean / "loop");
    fs::create_symlink("gone.mp3", korean / "dangling.mp3");
    testing_support::WriteWholeFile(korean / "empty.mp3", {});
    // An ID3v2 header that claims 4,096 bytes of frames in a file of 110.
    Bytes cut{'I', 'D', '3', 3, 0, 0, 0, 0, 0x20, 0};
    cut.insert(cut.end(), 100, 'T');
    testing_support::WriteWholeFile(korean / "cut.mp3", cut);
    // A second way into the same folder is no loop: it is read once.
    fs::create_directory_symlink(library.root / "Café", library.root / "again");

    const fs::path paths[] = {library.root, library.directory / "missing"};
    const TextCollection collection = CollectText(paths);
    const struct {
        std::string file, reason;
    } expected[] = {
        {"music/가요/cut.mp3", "its ID3v2 tag is cut short"},
        {"music/가요/dangling.mp3", "No such file or directory"},
        {"music/가요/empty.mp3", "the file is empty"},
        {"music/가요/loop", "a directory loop"},
        {"missing", "No such file or directory"},
    };
    ASSERT_EQ(collection.problems.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const std::string& line = collection.problems[i];
        EXPECT_NE(line.find(expected[i].file), std::string::npos) << line;
        EXPECT_NE(line.find(expected[i].reason), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_EQ(collection.audioFiles, 4u);
    EXPECT_EQ(collection.folders, 3u);
}

}  // namespace
}  // namespace typoran
