// kvfont check and show --text-from over a music library written with
// TagLib, against a font with known blanks; kvfont export --bdf and its
// way back through make.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "fontimage/BaseFontImage.h"
#include "sheets/GlyphSheet.h"
#include "tests/cli/KvfontRunner.h"
#include "tests/support/MusicLibrary.h"

namespace typoran::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::MusicLibrary;
using testing_support::WriteWholeFile;

// The tests run kvfont over a small music folder and over fonts that differ from the base image in
// a few chosen characters, so the expected counts can be written out by hand. Library sets up the
// folder and two fonts side by side, and each run uses their common parent as working directory,
// which is why reported paths begin with "music/". For the export, RoundTrip goes from font file
// to BDF and back through make, and the result is compared with the starting file. The last test
// hands an exported BDF to other programs, if they are there.
void WriteFont(const fs::path& path, const FontImage& image) {
    WriteWholeFile(path, std::vector<unsigned char>(image.Bytes().begin(), image.Bytes().end()));
}

// The base image with 뷁 and ó blank and 좋 narrower: one character of the
// library converted, two blank.
std::unique_ptr<FontImage> FontWithBlanks() {
    auto font = std::make_unique<FontImage>(BaseFontImage());
    font->Cell(0xBDC1) = GlyphCell();
    font->Cell(0x00F3) = GlyphCell();
    // Only the width changes here, and the pixels stay those of the base image. That is enough for
    // check to call the character converted.
    font->SetWidth(0xC88B, 20);
    return font;
}

// The music member is built before the constructor's body runs, so its directory exists when the
// files are written. The fonts go next to the "music" folder and not into it, which keeps them out
// of what --text-from walks through.
struct Library {
    MusicLibrary music;
    Library() {
        WriteMusicLibrary(music);
        WriteFont(music.directory / "blanks.FNT", *FontWithBlanks());
        WriteFont(music.directory / "base.FNT", BaseFontImage());
    }
    // The reference points into the music member and is good only as long as the Library lives.
    const fs::path& directory() const { return music.directory.path(); }
};

// The lines of `text`, without their line breaks.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(KvfontCheckText, ReportsEveryCharacterWithWhereItsGlyphComesFrom) {
    Library library;
    const Outcome outcome =
        Kvfont({"check", "blanks.FNT", "--text-from", "music", "--report", "check.json"}, library.directory());
    EXPECT_EQ(outcome.status, 4) << outcome.err;
    EXPECT_EQ(outcome.err, "");

    const auto report = nlohmann::json::parse(ReadText(library.directory() / "check.json"));
    const struct {
        const char* codePoint;
        const char* from;
        int uses;
        std::vector<std::string> files;
    } expected[] = {
        {"U+BDC1", "blank", 1, {"music/가요/옛 노래.mp3"}},
        {"U+00F3", "blank", 1, {"music/Café/Sigur Rós.ogg"}},
        {"U+1F3B5", "beyond", 1, {"music/Café/Sigur Rós.ogg"}},
        {"U+C88B", "converted", 7, {"music/list.m3u", "music/가요/아이유 - 좋은 날.mp3", "music/가요/옛 노래.mp3"}},
        {"U+00E9", "base", 9, {"music/Café", "music/Café/Beyoncé - Déjà Vu.flac", "music/list.m3u"}},
        {"U+0020", "base", 28, {"music/Café/Beyoncé - Déjà Vu.flac", "music/Café/Sigur Rós.ogg", "music/list.m3u"}},
    };
    for (const auto& want : expected) {
        const auto& characters = report["characters"];
        const auto found = std::find_if(characters.begin(), characters.end(),
                                        [&](const auto& c) { return c["codePoint"] == want.codePoint; });
        ASSERT_NE(found, characters.end()) << want.codePoint;
        EXPECT_EQ((*found)["from"], want.from) << want.codePoint;
        EXPECT_EQ((*found)["uses"], want.uses) << want.codePoint;
        EXPECT_EQ((*found)["files"], want.files) << want.codePoint;
    }
    EXPECT_EQ(report["summary"]["blank"], 2);
    EXPECT_EQ(report["summary"]["beyond"], 1);
    EXPECT_EQ(report["summary"]["converted"], 1);
    EXPECT_EQ(report["decodedFromCp949"],
              nlohmann::json::parse(R"([{"file": "music/가요/옛 노래.mp3", "what": "ID3v1"}])"));
    EXPECT_NE(outcome.out.find("Decoded from code page 949: \"music/가요/옛 노래.mp3\" (ID3v1)\n"), std::string::npos)
        << outcome.out;
}

TEST(KvfontCheckText, LeadsWithWhatThePlayerCannotShowAndEndsWithTheMakeThatDrawsIt) {
    Library library;
    // A name as kvfont make gives it, with a quote a shell must be told of.
    const std::string font = "KVFONT(Nanum Gothic's).FNT";
    fs::copy_file(library.directory() / "blanks.FNT", library.directory() / font);
    const Outcome outcome = Kvfont({"check", font, "--text-from", "music"}, library.directory());
    EXPECT_EQ(outcome.status, 4) << outcome.err;
    // What was read; the failing characters alone, the most used first
    // (ties in code-point order); the others in one line; the file decoded
    // from code page 949; what to run.
    const std::vector<std::string> lead = Lines(outcome.out);
    ASSERT_EQ(lead.size(), 10u) << outcome.out;
    EXPECT_TRUE(lead[0].starts_with("Read 9 files and folders: ")) << lead[0];
    EXPECT_EQ(lead[1], "\"" + font +
                           "\" cannot show 3 of the 56 characters used: 2 blank (the player shows nothing there), 1 "
                           "beyond U+FFFF (the player cannot hold it).");
    EXPECT_EQ(lead[2], "  code point  from        uses  character  files");
    EXPECT_TRUE(std::regex_match(lead[3], std::regex("  U\\+00F3 +blank +1  ó +music/Café/Sigur Rós.ogg"))) << lead[3];
    EXPECT_TRUE(std::regex_match(lead[4], std::regex("  U\\+BDC1 +blank +1  뷁 +music/가요/옛 노래.mp3"))) << lead[4];
    EXPECT_TRUE(std::regex_match(lead[5], std::regex("  U\\+1F3B5 +beyond +1  🎵 +music/Café/Sigur Rós.ogg")))
        << lead[5];
    EXPECT_EQ(lead[6], "The other 53 have glyphs (1 converted, 52 from the base image); --all lists every character.");
    EXPECT_EQ(lead[7], "Decoded from code page 949: \"music/가요/옛 노래.mp3\" (ID3v1)");
    EXPECT_EQ(lead[8], "To draw the 2 blank characters into \"" + font + "\", run:");
    const std::string make = lead[9];
    // The line a shell reads back as the names given.
    ASSERT_TRUE(make.starts_with("  kvfont make ")) << make;
    const Outcome words =
        RunCapturing("printf '%s\\n' " + make.substr(std::string("  kvfont make ").size()), library.directory());
    EXPECT_EQ(Lines(words.out), (std::vector<std::string>{"--face", "Nanum Gothic's", "--chars-from", "music", "--base",
                                                          font, "--missing", "fallback", "-o", font}));

    // --all: every character after that, in code-point order.
    const Outcome all = Kvfont({"check", font, "--text-from", "music", "--all"}, library.directory());
    EXPECT_EQ(all.status, 4) << all.err;
    const std::size_t every = all.out.find("Every character used, in code-point order:\n");
    ASSERT_NE(every, std::string::npos) << all.out;
    EXPECT_TRUE(std::regex_search(all.out.substr(every), std::regex("\n  U\\+0020 +base +28 +music/Café/Beyoncé")))
        << all.out;
    EXPECT_EQ(all.out.find("--all lists"), std::string::npos);

    // Nothing blank: one line says so; the character beyond U+FFFF is told,
    // not failed on, and there is nothing to make.
    const Outcome base = Kvfont({"check", "base.FNT", "--text-from", "music"}, library.directory());
    EXPECT_EQ(base.status, 0) << base.err;
    EXPECT_NE(base.out.find("\"base.FNT\" cannot show 1 of the 56 characters used: 1 beyond U+FFFF"), std::string::npos)
        << base.out;
    EXPECT_EQ(base.out.find("kvfont make"), std::string::npos) << base.out;
    const Outcome korean = Kvfont({"check", "base.FNT", "--text-from", "music/가요"}, library.directory());
    EXPECT_EQ(korean.status, 0) << korean.err;
    EXPECT_NE(korean.out.find("\"base.FNT\" shows all "), std::string::npos) << korean.out;
}

TEST(KvfontCheckText, NamesEachFileAsItsNameWasDecodedAndHarmlessForATerminal) {
    Library library;
    // 옛날/사랑했던.mp3 as an old player wrote it, in code page 949; a name
    // in Latin-1 whose byte 0x9B is a C1 control (CSI), and one with an
    // escape character.
    const fs::path old = library.music.root / "\xBF\xBE\xB3\xAF";
    fs::create_directory(old);
    WriteWholeFile(old / "\xBB\xE7\xB6\xFB\xC7\xDF\xB4\xF8.mp3", testing_support::MpegFrames());
    WriteWholeFile(old / "Caf\xE9\x9B.mp3", testing_support::MpegFrames());
    WriteWholeFile(old / "x\x1B[2J.mp3", testing_support::MpegFrames());
    const Outcome outcome =
        Kvfont({"check", "base.FNT", "--text-from", "music", "--all", "--report", "check.json"}, library.directory());
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("Decoded from code page 949: \"music/옛날/사랑했던.mp3\" (name)\n"), std::string::npos)
        << outcome.out;
    EXPECT_TRUE(std::regex_search(outcome.out, std::regex("\n  U\\+B358 +base +1  던 +music/옛날/사랑했던.mp3\n")))
        << outcome.out;
    EXPECT_NE(outcome.out.find("music/옛날/Café\uFFFD.mp3"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("music/옛날/x [2J.mp3"), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.out.find('\x1B'), std::string::npos);
    EXPECT_EQ(outcome.out.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(outcome.out.find("\uFFFD\uFFFD"), std::string::npos) << "stray bytes" << outcome.out;
    const auto report = nlohmann::json::parse(ReadText(library.directory() / "check.json"));
    EXPECT_NE(report["decodedFromCp949"].dump().find("music/옛날/사랑했던.mp3"), std::string::npos);
}

TEST(KvfontCheckText, TellsEachBadInputInOneLineAndChecksTheRest) {
    Library library;
    const fs::path korean = library.music.root / "가요";
    fs::create_directory_symlink("..", korean / "loop");
    fs::create_symlink("gone.mp3", korean / "dangling.mp3");
    WriteWholeFile(korean / "empty.mp3", {});
    std::vector<unsigned char> cut{'I', 'D', '3', 3, 0, 0, 0, 0, 0x20, 0};
    cut.resize(110, 'T');
    WriteWholeFile(korean / "cut.mp3", cut);
    // A file of 64 kB whose title inflates to 64 MiB.
    WriteWholeFile(korean / "bomb.mp3",
                   testing_support::CompressedFrameFile(3, "TIT2", 17, testing_support::ZlibOfZeros(64u << 20)));
    // Files no one should open: a named pipe (opening it would wait for a
    // writer), a device, a socket.
    ASSERT_EQ(::mkfifo((korean / "fifo.mp3").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", korean / "zero.mp3");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (korean / "sock").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const Outcome outcome = Kvfont({"check", "blanks.FNT", "--text-from", "music"}, library.directory());
    ::close(listening);
    EXPECT_EQ(outcome.status, 4) << outcome.err;
    const std::vector<std::string> expected{
        "kvfont: cannot read the tags of \"music/가요/bomb.mp3\": a compressed ID3v2 frame (TIT2) inflates to more "
        "than the 16 MiB a file's tags may take; skipped",
        "kvfont: cannot read the tags of \"music/가요/cut.mp3\": its ID3v2 tag is cut short (4106 bytes in a file of "
        "110); skipped",
        "kvfont: Cannot read \"music/가요/dangling.mp3\": No such file or directory",
        "kvfont: cannot read the tags of \"music/가요/empty.mp3\": the file is empty; skipped",
        "kvfont: \"music/가요/fifo.mp3\" is a named pipe; skipped",
        "kvfont: \"music/가요/loop\" leads back to a folder it is in (a directory loop); not followed",
        "kvfont: \"music/가요/sock\" is a socket; skipped",
        "kvfont: \"music/가요/zero.mp3\" is a character device; skipped",
    };
    EXPECT_EQ(Lines(outcome.err), expected);
    EXPECT_NE(outcome.out.find("4 audio files"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("; 8 skipped."), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("U+BDC1      blank"), std::string::npos) << outcome.out;
}

TEST(KvfontCheckText, RefusesOptionsThatWouldDoNothingAndGivesOneStatusPerVerdict) {
    Library library;
    WriteText(library.directory() / "short.FNT", "not a font");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* told;  // part of the one line on standard error; nullptr: none
    } cases[] = {
        {{"check", "blanks.FNT", "--text-from", "music", "-o", "x.png"}, 2, "draws nothing"},
        {{"check", "blanks.FNT", "--text-from", "music", "--face", "NanumGothic"}, 2, "judges no legibility"},
        {{"check", "blanks.FNT", "--text-from", "music", "--size", "24"}, 2, "judges no legibility"},
        {{"check", "blanks.FNT", "--all"}, 2, "only with --text-from"},
        // FILE is no font file or cannot be read: 1, with --text-from too.
        {{"check", "short.FNT"}, 1, "short.FNT"},
        {{"check", "short.FNT", "--text-from", "music"}, 1, "short.FNT"},
        {{"check", "gone.FNT"}, 1, "gone.FNT"},
        {{"check", "gone.FNT", "--text-from", "music"}, 1, "gone.FNT"},
        // The verdicts on the text.
        {{"check", "blanks.FNT", "--text-from", "music"}, 4, nullptr},
        {{"check", "base.FNT", "--text-from", "music"}, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Kvfont(c.args, library.directory());
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        if (c.told != nullptr)
            ExpectOneErrorLine(outcome, c.told);
        else
            EXPECT_EQ(outcome.err, "");
    }
    EXPECT_FALSE(fs::exists(library.directory() / "x.png"));
}

TEST(KvfontShowText, DrawsEachTextThatFailsOnALineOfItsOwnOverTheFileItComesFrom) {
    Library library;
    const Outcome outcome =
        Kvfont({"show", "blanks.FNT", "--text-from", "music", "--scale", "1", "-o", "fails.png"}, library.directory());
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    // 뷁 (the old MP3's artist), "Sigur Rós.ogg" and "Hoppípolla 🎵".
    EXPECT_EQ(outcome.out, "fails.png: 3 texts\n");
    const auto bytes = ReadWholeFile(library.directory() / "fails.png");
    ASSERT_GE(bytes.size(), 24u);
    const auto big = [&](std::size_t at) {
        return int(bytes[at]) << 24 | int(bytes[at + 1]) << 16 | int(bytes[at + 2]) << 8 | int(bytes[at + 3]);
    };
    // Each line over the name of its file.
    EXPECT_EQ(big(20), 3 * MarkedLinePitch(1));

    // Nothing to draw writes nothing, and says so: an older picture of the
    // name is left as it was, and said to be.
    const Outcome none =
        Kvfont({"show", "base.FNT", "--text-from", "music/가요", "-o", "none.png"}, library.directory());
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out,
              "no text holds a blank or lacking character: nothing was drawn, and none.png was not written\n");
    EXPECT_FALSE(fs::exists(library.directory() / "none.png"));
    WriteText(library.directory() / "none.png", "older");
    const Outcome older =
        Kvfont({"show", "base.FNT", "--text-from", "music/가요", "-o", "none.png"}, library.directory());
    EXPECT_EQ(older.status, 0) << older.err;
    EXPECT_NE(older.out.find("none.png was not written (the older none.png is left as it was)"), std::string::npos)
        << older.out;
    EXPECT_EQ(ReadText(library.directory() / "none.png"), "older");
}

// Exports `ranges` of `font` as BDF (all of it for none), lets `edit`
// change the BDF, and makes the same ranges (make's own for none) back on
// top of `font`, with no other option: the font file that comes back.
std::vector<unsigned char> RoundTrip(const fs::path& directory, const std::string& font,
                                     const std::vector<std::string>& ranges,
                                     const std::function<void(std::string&)>& edit = {}) {
    std::vector<std::string> exportArgs{"export", font, "--bdf", "round.bdf"};
    std::vector<std::string> makeArgs{"make", "--font-file", "round.bdf", "--base", font, "-o", "back.FNT"};
    for (const std::string& range : ranges) {
        exportArgs.insert(exportArgs.end(), {"--range", range});
        makeArgs.insert(makeArgs.end(), {"--range", range});
    }
    const Outcome exported = Kvfont(exportArgs, directory);
    EXPECT_EQ(exported.status, 0) << exported.err;
    if (edit) {
        std::string bdf = ReadText(directory / "round.bdf");
        edit(bdf);
        WriteText(directory / "round.bdf", bdf);
    }
    const Outcome made = Kvfont(makeArgs, directory);
    EXPECT_EQ(made.status, 0) << made.err;
    return ReadWholeFile(directory / "back.FNT");
}

// `font`'s bytes with the width of `cp` set to `width`.
std::vector<unsigned char> WithWidth(std::vector<unsigned char> font, CodePoint cp, int width) {
    font[WidthOffset(cp)] = static_cast<unsigned char>(width);
    return font;
}

// Replaces the one `from` of `text` with `to`.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(KvfontExport, ComesBackThroughMakeByteForByte) {
    TempDirectory directory;
    // Blanks (a space, 뷁 and ó), a glyph in the cell's far corner, widths
    // that no ink gives: 좋 narrower, A past the cell.
    std::unique_ptr<FontImage> font = FontWithBlanks();
    font->Cell(0x0041).SetPixel(23, 23, true);
    font->Cell(0x3042).SetPixel(0, 0, true);
    font->SetWidth(0x0041, 30);
    WriteFont(directory / "edited.FNT", *font);
    const auto original = ReadWholeFile(directory / "edited.FNT");

    EXPECT_EQ(RoundTrip(directory.path(), "edited.FNT", {}), original) << "the whole font, make's own ranges";
    EXPECT_EQ(RoundTrip(directory.path(), "edited.FNT", {"U+AC00-U+D7A3"}), original) << "Hangul";
    EXPECT_EQ(RoundTrip(directory.path(), "edited.FNT",
                        {"U+0000-U+024F", "U+2000-U+206F", "U+3000-U+30FF", "U+4E00-U+4FFF", "U+AC00-U+ACFF"}),
              original)
        << "mixed, with controls, blanks and format characters";

    // The advance is the glyph's DWIDTH, its code point the ENCODING; a
    // blank has an empty box.
    const std::string bdf = ReadText(directory / "round.bdf");
    EXPECT_NE(bdf.find("STARTCHAR uni0041\nENCODING 65\nSWIDTH 1250 0\nDWIDTH 30 0\nBBX 22 21 2 -3\n"),
              std::string::npos);
    EXPECT_NE(bdf.find("STARTCHAR uni0020\nENCODING 32\nSWIDTH 333 0\nDWIDTH 8 0\nBBX 0 0 0 0\nBITMAP\nENDCHAR\n"),
              std::string::npos);
    EXPECT_EQ(bdf.find("ENCODING 1\n"), std::string::npos) << "a control no face draws";

    // Widths edited in the BDF, of a glyph and of a blank, come back.
    const auto edited =
        RoundTrip(directory.path(), "edited.FNT", {"U+0000-U+00FF", "U+AC00-U+D7A3"}, [](std::string& text) {
            ReplaceOnce(text, "ENCODING 51339\nSWIDTH 833 0\nDWIDTH 20 0\n",
                        "ENCODING 51339\nSWIDTH 708 0\nDWIDTH 17 0\n");
            ReplaceOnce(text, "ENCODING 243\nSWIDTH 583 0\nDWIDTH 14 0\n", "ENCODING 243\nSWIDTH 250 0\nDWIDTH 6 0\n");
        });
    EXPECT_EQ(edited, WithWidth(WithWidth(original, 0xC88B, 17), 0x00F3, 6));
}

// FontForge and bdftopcf read the export without a word, where installed.
TEST(KvfontExport, OpensInFontForgeAndBdftopcfWithoutWarnings) {
    TempDirectory directory;
    WriteFont(directory / "blanks.FNT", *FontWithBlanks());
    const Outcome exported =
        Kvfont({"export", "blanks.FNT", "--bdf", "out.bdf", "--range", "U+0000-U+04FF", "--range", "U+AC00-U+AFFF"},
               directory.path());
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "out.bdf: 2230 glyphs\n");
    bool tried = false;
    if (std::system("command -v bdftopcf >/dev/null") == 0) {
        tried = true;
        const Outcome pcf = RunCapturing("cd " + Quote(directory.path().string()) + " && bdftopcf -o out.pcf out.bdf",
                                         directory.path());
        EXPECT_EQ(pcf.status, 0);
        EXPECT_EQ(pcf.err, "");
    }
    if (std::system("command -v fontforge >/dev/null") == 0) {
        tried = true;
        const Outcome forge =
            RunCapturing("cd " + Quote(directory.path().string()) +
                             " && fontforge -quiet -lang=ff -c 'Open($1); Print($familyname)' out.bdf",
                         directory.path());
        EXPECT_EQ(forge.status, 0);
        EXPECT_EQ(forge.out, "blanks\n");
        // Its banner aside, nothing.
        std::string said;
        for (std::size_t start = 0, end; (end = forge.err.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = forge.err.substr(start, end - start);
            const bool banner =
                line.starts_with(" ") || line.starts_with("Copyright") || line.starts_with("Program root");
            if (!banner) said += line + "\n";
        }
        EXPECT_EQ(said, "");
    }
    if (!tried) GTEST_SKIP() << "neither bdftopcf nor fontforge is installed";
}

}  // namespace
}  // namespace typoran::cli
