/*
 * Writes font files into a temporary directory and compares them byte for byte with images put
 * together by a second route. Rendered supplies glyphs and widths, ExpectedImage places them by
 * code point in a copy of the base image, and AsVector makes that copy comparable with a file's
 * bytes. Later tests run the two writing stages into a file and a pipe, then make writing fail and
 * look for the untouched older file.
 */
#include "fontimage/FontFileWriters.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using testing_support::ReadWholeFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

// Rendered glyphs that differ from each other and from any base glyph.
struct Rendered {
    GlyphBuffer glyphs;
    RenderedWidths widths;

    Rendered() {
        // Each byte lies in 1 to 251, so no glyph byte is zero. Neighbouring slots differ in every
        // byte, which shows up a glyph placed one cell off; slot 11,172 begins with 144 and slot
        // 11,173 with 151.
        for (std::size_t k = 0; k < glyphs.slots.size(); ++k)
            for (std::size_t i = 0; i < kGlyphCellBytes; ++i)
                glyphs.slots[k].bytes()[i] = static_cast<std::uint8_t>((k * 7 + i * 13) % 251 + 1);
        for (std::size_t i = 0; i < widths.hangul.size(); ++i)
            widths.hangul[i] = static_cast<std::uint8_t>(i % 200 + 30);
        // The three ranges do not overlap (100 to 125, 140 to 165, 180 to 189), so a width taken
        // from the wrong one of these tables cannot pass for the right one.
        for (std::size_t i = 0; i < 26; ++i) widths.upper[i] = static_cast<std::uint8_t>(100 + i);
        for (std::size_t i = 0; i < 26; ++i) widths.lower[i] = static_cast<std::uint8_t>(140 + i);
        for (std::size_t i = 0; i < 10; ++i) widths.digits[i] = static_cast<std::uint8_t>(180 + i);
    }
};

// The file that a selection should give, built cell by cell from the base
// image without the writer's offsets.
std::unique_ptr<FontImage> ExpectedImage(bool hangul, bool ascii, const Rendered& rendered) {
    auto image = std::make_unique<FontImage>(BaseFontImage());
    auto take = [&](CodePoint cp, int slot, std::uint8_t width) {
        image->Cell(cp) = rendered.glyphs.slots[static_cast<std::size_t>(slot)];
        image->SetWidth(cp, width);
    };
    // Slot k holds the syllable at 0xAC00 + k, so slot 0 goes to 0xAC00 and slot 11,171 to 0xD7A3.
    if (hangul)
        for (int k = 0; k < kHangulSyllableCount; ++k)
            take(static_cast<CodePoint>(0xAC00 + k), k, rendered.widths.hangul[static_cast<std::size_t>(k)]);
    // The slots after the syllables hold capitals, small letters, then digits: 11,172 + 26 =
    // 11,198 and 11,198 + 26 = 11,224. Code points run in another order, with '0' before 'A'.
    if (ascii) {
        for (int i = 0; i < 26; ++i)
            take(static_cast<CodePoint>('A' + i), 11'172 + i, rendered.widths.upper[std::size_t(i)]);
        for (int i = 0; i < 26; ++i)
            take(static_cast<CodePoint>('a' + i), 11'198 + i, rendered.widths.lower[std::size_t(i)]);
        for (int i = 0; i < 10; ++i)
            take(static_cast<CodePoint>('0' + i), 11'224 + i, rendered.widths.digits[std::size_t(i)]);
    }
    return image;
}

std::vector<unsigned char> AsVector(const FontImage& image) {
    const auto bytes = image.Bytes();
    return {bytes.begin(), bytes.end()};
}

// GoogleTest builds a new fixture for each test, so files from one test cannot turn up in the
// exact Entries() lists of another.
class FontFileWriters : public ::testing::Test {
protected:
    TempDirectory dir;
    Rendered rendered;
};

TEST_F(FontFileWriters, BasicFontIsTheBaseImageByteForByte) {
    auto written = WriteBasicFontFile(dir.path());
    ASSERT_TRUE(written) << written.failure().message;
    EXPECT_EQ(*written, dir / "KVFONT(기본폰트).FNT");
    EXPECT_EQ(ReadWholeFile(*written), AsVector(BaseFontImage()));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(기본폰트).FNT"});
}

TEST_F(FontFileWriters, OnlyTheSelectedRangesDifferFromTheBase) {
    const struct { bool hangul, ascii; } selections[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& selection : selections) {
        SCOPED_TRACE(testing::Message() << "hangul " << selection.hangul << ", ascii " << selection.ascii);
        auto written =
            WriteNewFontFile("Face", selection.hangul, selection.ascii, rendered.glyphs, rendered.widths, dir.path());
        ASSERT_TRUE(written) << written.failure().message;
        const auto file = ReadWholeFile(*written);
        ASSERT_EQ(file.size(), kFontImageBytes);
        EXPECT_TRUE(file == AsVector(*ExpectedImage(selection.hangul, selection.ascii, rendered)));
    }
}

// A writer that laid the ranges down in slot order would put "A" before "0". The offsets are plain
// numbers here, so this check does not lean on FontImage::Cell as ExpectedImage does.
TEST_F(FontFileWriters, RangesLandOnTheirCodePointsNotOneAfterAnother) {
    auto written = WriteNewFontFile("Face", false, true, rendered.glyphs, rendered.widths, dir.path());
    ASSERT_TRUE(written) << written.failure().message;
    const auto file = ReadWholeFile(*written);
    auto cellAt = [&](std::size_t offset) {
        return std::vector<unsigned char>(file.begin() + long(offset), file.begin() + long(offset + kGlyphCellBytes));
    };
    auto slot = [&](std::size_t k) {
        const auto& bytes = rendered.glyphs.slots[k].bytes();
        return std::vector<unsigned char>(bytes.begin(), bytes.end());
    };
    // A cell takes 72 bytes and starts at its code point times 72: 65 * 72 = 4,680 for "A" and 48
    // * 72 = 3,456 for "0".
    EXPECT_EQ(cellAt(4'680), slot(11'172));  // "A"
    EXPECT_EQ(cellAt(3'456), slot(11'224));  // "0"
    // The widths follow the 65,536 cells, at 65,536 * 72 = 4,718,592, with one byte for each code
    // point: '0' is at 4,718,640 and 'z' at 4,718,714.
    EXPECT_EQ(file[4'718'592 + '0'], rendered.widths.digits[0]);
    EXPECT_EQ(file[4'718'592 + 'z'], rendered.widths.lower[25]);
}

TEST_F(FontFileWriters, HangulFaceNameNamesTheFileInUtf8) {
    auto written = WriteNewFontFile("나눔고딕", true, false, rendered.glyphs, rendered.widths, dir.path());
    ASSERT_TRUE(written) << written.failure().message;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(나눔고딕).FNT"});
}

TEST_F(FontFileWriters, LongerOlderFileIsReplacedByOneOfTheRightSize) {
    // The older file is longer than the image, so writing over it in place without cutting it
    // would leave 0xFF bytes at the end. Mode 0600 differs from the 0644 that new files commonly
    // get.
    WriteWholeFile(dir / "KVFONT(Face).FNT", std::vector<unsigned char>(5'000'000, 0xFF));
    ::chmod((dir / "KVFONT(Face).FNT").c_str(), 0600);
    auto written = WriteNewFontFile("Face", true, true, rendered.glyphs, rendered.widths, dir.path());
    ASSERT_TRUE(written) << written.failure().message;
    EXPECT_EQ(std::filesystem::file_size(*written), kFontImageBytes);
    struct stat replaced {};
    ASSERT_EQ(::stat(written->c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0600u) << "the new file keeps the older file's mode";
    EXPECT_TRUE(ReadWholeFile(*written) == AsVector(*ExpectedImage(true, true, rendered)));
}

// Written in two stages, the file is the finished image, whatever changed:
// the first and last cells, runs of cells side by side, the first and last
// widths; a stream (a pipe) gets it whole.
TEST_F(FontFileWriters, TwoStagesGiveTheFinishedImage) {
    const FontImage& start = BaseFontImage();
    auto finished = std::make_unique<FontImage>(start);
    // Flipping a bit changes the byte whatever the base holds there; 71 is the last byte of a
    // 72-byte cell.
    finished->Cell(0x0000).bytes()[0] ^= 0x01;
    finished->Cell(0xFFFF).bytes()[71] ^= 0x80;
    for (CodePoint cp = 0xAC00; cp < 0xAC10; ++cp) finished->Cell(cp) = rendered.glyphs.slots[cp - 0xAC00];
    finished->SetWidth(0x0000, std::uint8_t(finished->Width(0x0000) + 1));
    finished->SetWidth(0xFFFF, std::uint8_t(finished->Width(0xFFFF) + 1));
    // Changes on either side of where the writer passes over 4 KiB at once.
    for (const CodePoint cp : {0x0037, 0x0038, 0x1234}) finished->Cell(cp).bytes()[35] ^= 0x10;
    // The widths begin at 4,718,592, which is 1,152 * 4,096, so the widths of 0x0FFF and 0x1000
    // are the last byte of one 4 KiB block and the first byte of the next.
    for (const CodePoint cp : {0x0FFF, 0x1000, 0x5555}) finished->SetWidth(cp, std::uint8_t(finished->Width(cp) ^ 1));

    auto file = OutputFile::Create(dir / "staged.FNT");
    ASSERT_TRUE(file) << file.failure().message;
    ASSERT_TRUE(WriteStartingImage(*file, start));
    ASSERT_TRUE(WriteFinishedImage(*file, start, *finished));
    ASSERT_TRUE(file->Commit());
    EXPECT_TRUE(ReadWholeFile(dir / "staged.FNT") == AsVector(*finished));

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::vector<unsigned char> received;
    // A pipe holds far less than an image, so writing would block for ever without a thread that
    // empties it meanwhile. The loop ends when read gives 0, which happens only once every write
    // end is closed.
    std::thread reader([&] {
        unsigned char buffer[65536];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            received.insert(received.end(), buffer, buffer + n);
        ::close(pipeEnds[0]);
    });
    {
        // No ASSERT here: the reader ends only when the output is closed.
        auto stream = OutputFile::Create("/dev/fd/" + std::to_string(pipeEnds[1]));
        ::close(pipeEnds[1]);  // the output writes through its own copy
        EXPECT_TRUE(stream);
        if (stream) {
            EXPECT_TRUE(stream->IsStream());
            EXPECT_TRUE(WriteStartingImage(*stream, start));
            EXPECT_TRUE(WriteFinishedImage(*stream, start, *finished));
            EXPECT_TRUE(stream->Commit());
        }
    }
    reader.join();
    EXPECT_TRUE(received == AsVector(*finished));
}

TEST_F(FontFileWriters, FailureLeavesTheOlderFileAndNoTemporaryFile) {
    const std::vector<unsigned char> older(1000, 0xAB);
    const auto target = dir / "KVFONT(Face).FNT";

    // A missing directory.
    auto missing = WriteNewFontFile("Face", true, true, rendered.glyphs, rendered.widths, dir / "missing");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.failure().message.find("KVFONT(Face).FNT"), std::string::npos);
    EXPECT_NE(missing.failure().message.find("No such file or directory"), std::string::npos);

    // A read-only older file.
    WriteWholeFile(target, older);
    // Renaming a new file over an old one asks for write permission on the directory only, so a
    // refusal here has to come from the older file's own mode.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    auto readOnly = WriteNewFontFile("Face", true, true, rendered.glyphs, rendered.widths, dir.path());
    ASSERT_FALSE(readOnly);
    EXPECT_NE(readOnly.failure().message.find("read-only"), std::string::npos) << readOnly.failure().message;
    EXPECT_EQ(ReadWholeFile(target), older);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(Face).FNT"});

    // A target that is a directory.
    std::filesystem::create_directory(dir / "KVFONT(Dir).FNT");
    EXPECT_FALSE(WriteNewFontFile("Dir", true, false, rendered.glyphs, rendered.widths, dir.path()));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"KVFONT(Dir).FNT", "KVFONT(Face).FNT"}));
}

// A disk that fills up part way: a file size limit makes every write past
// one megabyte fail, as a full disk does.
TEST_F(FontFileWriters, FullDiskLeavesTheOlderFileAndNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<unsigned char> older(1000, 0xAB);
    const auto target = dir / "KVFONT(Face).FNT";
    WriteWholeFile(target, older);
    WriteWholeFile(dir / "KVFONT(기본폰트).FNT", older);

    // The signal is ignored before the limit is set: by default SIGXFSZ ends the process, and only
    // when it is ignored does the write fail with "File too large". Both calls run in the child
    // that EXPECT_EXIT starts, so the limit does not reach the other tests.
    auto writeUnderLimit = [&](bool basic) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1 << 20 is 1,048,576 bytes while the cells alone take 4,718,592, so the limit strikes
        // with part of the image already within it.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto written = basic ? WriteBasicFontFile(dir.path())
                             : WriteNewFontFile("Face", true, true, rendered.glyphs, rendered.widths, dir.path());
        // EXPECT_EXIT matches its pattern against the child's stderr, so the message goes there.
        // Code 3 marks the expected failure; a write that succeeds exits with 0 and fails the
        // test.
        if (!written) std::fprintf(stderr, "%s\n", written.failure().message.c_str());
        std::_Exit(written ? 0 : 3);
    };
    EXPECT_EXIT(writeUnderLimit(false), ::testing::ExitedWithCode(3),
                "Cannot write .*KVFONT\\(Face\\)\\.FNT.*: File too large");
    EXPECT_EXIT(writeUnderLimit(true), ::testing::ExitedWithCode(3), "File too large");
    EXPECT_EQ(ReadWholeFile(target), older);
    EXPECT_EQ(ReadWholeFile(dir / "KVFONT(기본폰트).FNT"), older);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"KVFONT(Face).FNT", "KVFONT(기본폰트).FNT"}));
}

TEST(FontImageFile, ReadsBackWhatWasWrittenAndRefusesOtherSizes) {
    TempDirectory dir;
    auto written = WriteBasicFontFile(dir.path());
    ASSERT_TRUE(written);
    auto image = ReadFontImageFile(*written);
    ASSERT_TRUE(image) << image.failure().message;
    EXPECT_TRUE(AsVector(**image) == AsVector(BaseFontImage()));

    for (std::size_t size : {std::size_t{0}, kFontImageBytes - 1, kFontImageBytes + 1}) {
        WriteWholeFile(dir / "odd.FNT", std::vector<unsigned char>(size, 0));
        auto odd = ReadFontImageFile(dir / "odd.FNT");
        ASSERT_FALSE(odd);
        EXPECT_NE(odd.failure().message.find(std::to_string(size) + " bytes"), std::string::npos)
            << odd.failure().message;
    }
    EXPECT_FALSE(ReadFontImageFile(dir / "absent.FNT"));
    EXPECT_FALSE(ReadFontImageFile(dir.path()));
    // Opening a FIFO that has no writer normally blocks, so a reader that did not look at the file
    // type would hang here.
    ASSERT_EQ(::mkfifo((dir / "pipe.FNT").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFontImageFile(dir / "pipe.FNT")) << "a pipe is refused, not read";
}

}  // namespace
}  // namespace typoran
