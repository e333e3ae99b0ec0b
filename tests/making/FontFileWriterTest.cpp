/*
 * Drives WriteFontFile with a base image and, in most tests, a function that gives the finished
 * image later, then compares the bytes that arrive with the finished image. Finished makes an
 * image that differs from the base at chosen places, and Giving wraps it, with any side outputs,
 * as that function. The failure tests put an older file at the target first, make one thing go
 * wrong at a time, and check that the older bytes remain. The disk-full case runs in a child
 * process, since it changes limits of the whole process.
 */
#include "making/FontFileWriter.h"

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
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadWholeFile;
using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

std::vector<unsigned char> AsVector(const FontImage& image) {
    const auto bytes = image.Bytes();
    return {bytes.begin(), bytes.end()};
}

// The base image changed where the writer's two stages could go wrong: the
// first and last cells, a run of cells side by side, the first and last
// widths, and either side of where it passes over 4 KiB at once.
std::unique_ptr<FontImage> Finished() {
    auto finished = std::make_unique<FontImage>(BaseFontImage());
    // XOR with a nonzero mask changes the byte whatever the base holds there, so a stage that
    // missed it would show.
    finished->Cell(0x0000).bytes()[0] ^= 0x01;
    finished->Cell(0xFFFF).bytes()[71] ^= 0x80;
    // Values run from 1 to 251, never zero, and differ between neighbouring cells: 0xAC00 starts
    // with 248, 0xAC01 with 4.
    for (CodePoint cp = 0xAC00; cp < 0xAC10; ++cp)
        for (std::size_t i = 0; i < kGlyphCellBytes; ++i)
            finished->Cell(cp).bytes()[i] = std::uint8_t((cp * 7 + i * 13) % 251 + 1);
    finished->SetWidth(0x0000, std::uint8_t(finished->Width(0x0000) + 1));
    finished->SetWidth(0xFFFF, std::uint8_t(finished->Width(0xFFFF) + 1));
    // With 72 bytes a cell, cell 0x38 starts 56 * 72 = 4032 bytes after the first cell and so
    // crosses the 4096 mark, while 0x37 ends just before it. Widths take one byte each, so 0x0FFF
    // and 0x1000 below lie on either side of the same mark.
    for (const CodePoint cp : {0x0037, 0x0038, 0x1234}) finished->Cell(cp).bytes()[35] ^= 0x10;
    for (const CodePoint cp : {0x0FFF, 0x1000, 0x5555}) finished->SetWidth(cp, std::uint8_t(finished->Width(cp) ^ 1));
    return finished;
}

// The image is held by reference and handed on as a pointer, so it must outlive the returned
// function and the write that calls it; the side outputs are copied in.
std::function<Expected<FinishedFont>()> Giving(const FontImage& image, std::vector<SideOutput> alongside = {}) {
    return [&image, alongside] { return Expected<FinishedFont>(FinishedFont{&image, alongside}); };
}

TEST(FontFileWriter, TheFileIsTheFinishedImageInAFileAndThroughAPipe) {
    TempDirectory dir;
    const auto finished = Finished();
    ASSERT_TRUE(WriteFontFile(dir / "staged.FNT", BaseFontImage(), Giving(*finished)));
    EXPECT_TRUE(ReadWholeFile(dir / "staged.FNT") == AsVector(*finished));
    ASSERT_TRUE(WriteFontFile(dir / "basic.FNT", BaseFontImage()));
    EXPECT_TRUE(ReadWholeFile(dir / "basic.FNT") == AsVector(BaseFontImage()));

    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::vector<unsigned char> received;
    // The pipe is drained while the font is written: it holds far less than the whole image, and a
    // writer with no reader at work would block for good.
    std::thread reader([&] {
        unsigned char buffer[65536];
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            received.insert(received.end(), buffer, buffer + n);
        ::close(pipeEnds[0]);
    });
    {
        // No ASSERT here: the reader ends only when both ends are closed.
        const fs::path stream = "/dev/fd/" + std::to_string(pipeEnds[1]);
        const auto written = WriteFontFile(stream, BaseFontImage(), Giving(*finished));
        EXPECT_TRUE(written) << written.failure().message;
        ::close(pipeEnds[1]);
    }
    // The thread appends to `received` without a lock, so the bytes may be compared only after it
    // has ended.
    reader.join();
    EXPECT_TRUE(received == AsVector(*finished));
}

TEST(FontFileWriter, TheOutputsBesideTheFontArePutInPlaceWithIt) {
    TempDirectory dir;
    const auto finished = Finished();
    ASSERT_TRUE(WriteFontFile(dir / "f.FNT", BaseFontImage(), Giving(*finished, {{dir / "r.json", "{}\n"}})));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"f.FNT", "r.json"}));
    EXPECT_EQ(ReadWholeFile(dir / "r.json"), (std::vector<unsigned char>{'{', '}', '\n'}));
}

// Whatever goes wrong, the older file is kept whole and no temporary file
// is left: the work fails, the target cannot be written, the work's result
// is no longer wanted, an output beside it cannot be written.
TEST(FontFileWriter, AFailureKeepsTheOlderFileAndLeavesNoTemporaryFile) {
    TempDirectory dir;
    // Longer than a font image and of one repeated byte, so a cut, or any part written over, shows
    // in the comparison.
    const std::vector<unsigned char> older(5'000'000, 0xAB);
    const auto target = dir / "KVFONT(Face).FNT";
    WriteWholeFile(target, older);
    const auto finished = Finished();

    const auto failed = WriteFontFile(target, BaseFontImage(), [] { return Expected<FinishedFont>(Failure{"no"}); });
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.failure().message, "no") << "the work's failure is told, not the writer's";
    // The last argument is asked whether the result is still wanted; false must refuse the write
    // even though the work succeeded.
    const auto unwanted = WriteFontFile(target, BaseFontImage(), Giving(*finished), [] { return false; });
    ASSERT_FALSE(unwanted);
    EXPECT_NE(unwanted.failure().message.find("no longer wanted"), std::string::npos);
    // The font itself could be written here, but its side output has no directory, and the two
    // must fail together.
    EXPECT_FALSE(WriteFontFile(target, BaseFontImage(), Giving(*finished, {{dir / "missing" / "r.json", "{}"}})));
    EXPECT_EQ(ReadWholeFile(target), older);

    const auto missing = WriteFontFile(dir / "missing" / "KVFONT(Face).FNT", BaseFontImage(), Giving(*finished));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.failure().message.find("No such file or directory"), std::string::npos);
    // Comes after the cases that need a writable target, whose own failures a read-only one could
    // hide.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    const auto readOnly = WriteFontFile(target, BaseFontImage(), Giving(*finished));
    ASSERT_FALSE(readOnly);
    EXPECT_NE(readOnly.failure().message.find("read-only"), std::string::npos) << readOnly.failure().message;
    EXPECT_EQ(ReadWholeFile(target), older);
    std::filesystem::create_directory(dir / "KVFONT(Dir).FNT");
    EXPECT_FALSE(WriteFontFile(dir / "KVFONT(Dir).FNT", BaseFontImage()));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"KVFONT(Dir).FNT", "KVFONT(Face).FNT"}));
}

TEST(FontFileWriter, ALongerOlderFileIsReplacedByOneOfTheRightSizeWithItsMode) {
    TempDirectory dir;
    const auto target = dir / "KVFONT(Face).FNT";
    // Writing in place without cutting the file would leave a tail of 0xFF bytes, which the size
    // check below would find.
    WriteWholeFile(target, std::vector<unsigned char>(5'000'000, 0xFF));
    ::chmod(target.c_str(), 0600);
    const auto finished = Finished();
    ASSERT_TRUE(WriteFontFile(target, BaseFontImage(), Giving(*finished)));
    EXPECT_EQ(std::filesystem::file_size(target), kFontImageBytes);
    struct stat replaced {};
    ASSERT_EQ(::stat(target.c_str(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0600u);
}

// A disk that fills up part way: a file size limit makes every write past
// one megabyte fail, as a full disk does.
TEST(FontFileWriter, AFullDiskKeepsTheOlderFileAndLeavesNoTemporaryFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDirectory dir;
    const std::vector<unsigned char> older(1000, 0xAB);
    const auto target = dir / "KVFONT(Face).FNT";
    WriteWholeFile(target, older);
    // Runs only in the child that EXPECT_EXIT makes, so neither the limit nor the ignored signal
    // reaches the other tests. SIGXFSZ would by default kill the process at the limit; ignored, it
    // lets the write fail with EFBIG, whose text is "File too large".
    const auto writeUnderLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit alike, 1 << 20 = 1048576 bytes, less than a font image needs.
        const rlimit limit{1 << 20, 1 << 20};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto written = WriteFontFile(target, BaseFontImage());
        // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be
        // printed there; status 3 tells a refused write from a successful one.
        if (!written) std::fprintf(stderr, "%s\n", written.failure().message.c_str());
        std::_Exit(written ? 0 : 3);
    };
    EXPECT_EXIT(writeUnderLimit(), ::testing::ExitedWithCode(3),
                "Cannot write .*KVFONT\\(Face\\)\\.FNT.*: File too large");
    EXPECT_EQ(ReadWholeFile(target), older);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"KVFONT(Face).FNT"});
}

}  // namespace
}  // namespace typoran
