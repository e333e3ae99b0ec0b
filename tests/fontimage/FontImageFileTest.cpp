/*
 * Checks reading alone: the base image is put on disk by WriteWholeFile, not by the font writers,
 * and has to come back byte for byte. Anything that is not a regular file of exactly the image's
 * size has to be refused.
 */
#include "fontimage/FontImageFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "fontimage/BaseFontImage.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

using testing_support::TempDirectory;
using testing_support::WriteWholeFile;

std::vector<unsigned char> AsVector(const FontImage& image) {
    const auto bytes = image.Bytes();
    return {bytes.begin(), bytes.end()};
}

TEST(FontImageFile, ReadsBackWhatWasWrittenAndRefusesOtherSizes) {
    TempDirectory dir;
    WriteWholeFile(dir / "base.FNT", AsVector(BaseFontImage()));
    auto image = ReadFontImageFile(dir / "base.FNT");
    ASSERT_TRUE(image) << image.failure().message;
    EXPECT_TRUE(AsVector(**image) == AsVector(BaseFontImage()));

    // An empty file and the two nearest wrong sizes. The message has to give the size found, such
    // as "0 bytes" for the first.
    for (std::size_t size : {std::size_t{0}, kFontImageBytes - 1, kFontImageBytes + 1}) {
        WriteWholeFile(dir / "odd.FNT", std::vector<unsigned char>(size, 0));
        auto odd = ReadFontImageFile(dir / "odd.FNT");
        ASSERT_FALSE(odd);
        EXPECT_NE(odd.failure().message.find(std::to_string(size) + " bytes"), std::string::npos)
            << odd.failure().message;
    }
    EXPECT_FALSE(ReadFontImageFile(dir / "absent.FNT"));
    EXPECT_FALSE(ReadFontImageFile(dir.path()));
    // The FIFO has no writer, so a plain blocking open would wait here for ever.
    ASSERT_EQ(::mkfifo((dir / "pipe.FNT").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFontImageFile(dir / "pipe.FNT")) << "a pipe is refused, not read";
}

}  // namespace
}  // namespace typoran
