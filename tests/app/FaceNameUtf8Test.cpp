/*
 * Converts face names from code page 949 to UTF-8 and checks the text, or for bytes that are no
 * such text, a failure whose message names the code page.
 */
#include "app/FaceNameUtf8.h"

#include <gtest/gtest.h>

namespace typoran {
namespace {

TEST(FaceNameUtf8, CodePage949NameBecomesUtf8AndOtherTextCannotNameAFile) {
    // "나눔고딕" in code page 949.
    const auto hangul = FaceNameUtf8("\xB3\xAA\xB4\xAE\xB0\xED\xB5\xF1");
    ASSERT_TRUE(hangul) << hangul.failure().message;
    EXPECT_EQ(*hangul, "나눔고딕");
    const auto latin = FaceNameUtf8("NanumGothic");
    ASSERT_TRUE(latin);
    EXPECT_EQ(*latin, "NanumGothic");

    // 0xFF begins no character in code page 949.
    const auto invalid = FaceNameUtf8("\xFF\xFF");
    ASSERT_FALSE(invalid);
    EXPECT_NE(invalid.failure().message.find("code page 949"), std::string::npos);
}

}  // namespace
}  // namespace typoran
