// The tags of audio files read through TagLib, against files built to
// hurt: compressed frames that inflate far past any title, and files of
// gigabytes whose tags take a few bytes.

#include "librarytext/AudioTags.h"

#include <gtest/gtest.h>
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/MusicLibrary.h"

namespace typoran {
namespace {

namespace fs = std::filesystem;
using testing_support::Bytes;
using testing_support::CompressedFrameFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;
using testing_support::Zlib;
using testing_support::ZlibOfZeros;

bool HasField(const AudioTagText& text, const std::string& field) {
    return std::find(text.fields.begin(), text.fields.end(), field) != text.fields.end();
}

TEST(AudioTags, RefusesCompressedFramesThatSayOrProveTheyInflatePastTheCap) {
    TempDirectory directory;
    const std::string title = std::string(1, '\0') + "Compressed title";  // Latin-1, then the text
    const Bytes bomb = ZlibOfZeros(std::uint64_t{64} << 20);
    ASSERT_LT(bomb.size(), 128u << 10);
    const struct {
        const char* name;
        Bytes file;
        const char* refusal;  // nullptr: read
    } cases[] = {
        {"title 2.3", CompressedFrameFile(3, "TIT2", std::uint32_t(title.size()), Zlib(title)), nullptr},
        {"title 2.4", CompressedFrameFile(4, "TIT2", std::uint32_t(title.size()), Zlib(title)), nullptr},
        // 64 MiB of zeros said to be 17 bytes, in a file of 64 kB.
        {"bomb 2.3", CompressedFrameFile(3, "TIT2", 17, bomb), "a compressed ID3v2 frame (TIT2) inflates to more than"},
        {"bomb 2.4", CompressedFrameFile(4, "COMM", 17, bomb), "a compressed ID3v2 frame (COMM) inflates to more than"},
        // A few bytes said to inflate to 128 MiB.
        {"said", CompressedFrameFile(3, "TIT2", 128u << 20, Zlib(title)),
         "a compressed ID3v2 frame (TIT2) says it inflates to 134217728 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = directory / (std::string(c.name) + ".mp3");
        WriteWholeFile(path, c.file);
        const auto tags = ReadAudioTags(path);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(tags) << tags.failure().message;
            EXPECT_TRUE(HasField(*tags, "Compressed title"));
        } else {
            ASSERT_FALSE(tags);
            EXPECT_NE(tags.failure().message.find(c.refusal), std::string::npos) << tags.failure().message;
            EXPECT_EQ(tags.failure().message.find('\n'), std::string::npos);
        }
    }
}

// The bytes this process has read so far, through every read call.
std::uint64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

// Makes `path`, which holds a small file, `size` bytes long without
// writing the gap (a sparse file), and writes `tail` at its end.
void Stretch(const fs::path& path, std::uint64_t size, const std::string& tail = "") {
    fs::resize_file(path, size - tail.size());
    std::ofstream(path, std::ios::binary | std::ios::app) << tail;
    ASSERT_EQ(fs::file_size(path), size);
}

// An ID3v1 tag: "TAG", then title, artist and album of 30 bytes, year,
// comment, genre.
std::string Id3v1(const std::string& title) {
    std::string tag = "TAG" + title;
    tag.resize(128, '\0');
    tag[127] = char(255);
    return tag;
}

TEST(AudioTags, ReadOnlyWhereTheTagsOfAFileOfGigabytesLive) {
    if (BytesReadByThisProcess() == 0) GTEST_SKIP() << "/proc/self/io does not count this process's reads";
    TempDirectory directory;
    constexpr std::uint64_t kLarge = std::uint64_t{2} << 30;
    // An ID3v2 tag at the start, an ID3v1 tag at the end, nothing between.
    const fs::path tagged = directory / "tagged.mp3";
    WriteWholeFile(tagged, testing_support::MpegFrames());
    {
        TagLib::MPEG::File file(tagged.c_str(), false);
        file.ID3v2Tag(true)->setTitle(testing_support::Utf8("좋은 날"));
        file.save(TagLib::MPEG::File::ID3v2);
    }
    Stretch(tagged, kLarge, Id3v1("Old title"));
    // No ID3v2 tag and no MPEG frame: TagLib looks for either from the
    // start.
    const fs::path bare = directory / "bare.mp3";
    WriteWholeFile(bare, {0});
    Stretch(bare, kLarge, Id3v1("Only title"));
    // Vorbis comments at the start of a FLAC stream.
    const fs::path flac = directory / "big.flac";
    WriteWholeFile(flac, testing_support::FlacStream());
    {
        TagLib::FLAC::File file(flac.c_str(), false);
        file.xiphComment(true)->setTitle(testing_support::Utf8("Déjà Vu"));
        file.save();
    }
    Stretch(flac, kLarge);

    const struct {
        fs::path path;
        std::vector<std::string> fields;
    } cases[] = {{tagged, {"좋은 날", "Old title"}}, {bare, {"Only title"}}, {flac, {"Déjà Vu"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        const std::uint64_t before = BytesReadByThisProcess();
        const auto tags = ReadAudioTags(c.path);
        const std::uint64_t read = BytesReadByThisProcess() - before;
        ASSERT_TRUE(tags) << tags.failure().message;
        for (const std::string& field : c.fields) EXPECT_TRUE(HasField(*tags, field)) << field;
        // A few tags' worth, never the file.
        EXPECT_LT(read, 2u << 20);
    }
}

}  // namespace
}  // namespace typoran
