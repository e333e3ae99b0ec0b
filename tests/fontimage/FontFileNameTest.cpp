/*
 * Checks that a face name goes between "KVFONT(" and ").FNT" unchanged, except that slashes,
 * backslashes, control characters and each of : * ? " < > | become one underscore. Hangul passes
 * as it is, and an empty name still gives a file name.
 */
#include "fontimage/FontFileName.h"

#include <gtest/gtest.h>

namespace typoran {
namespace {

TEST(FontFileName, FaceNameStandsUnchangedExceptWhatTheDeviceCannotHold) {
    const struct {
        const char* face;
        const char* file;
    } cases[] = {
        {"NanumGothic", "KVFONT(NanumGothic).FNT"},
        {" Noto Sans CJK KR ", "KVFONT( Noto Sans CJK KR ).FNT"},  // blanks are kept, nothing trimmed
        {"나눔고딕", "KVFONT(나눔고딕).FNT"},
        {"../../etc/passwd", "KVFONT(.._.._etc_passwd).FNT"},
        {"a\\b:c*d?e\"f<g>h|i", "KVFONT(a_b_c_d_e_f_g_h_i).FNT"},
        {"tab\there\nnew\x7f", "KVFONT(tab_here_new_).FNT"},
        {"", "KVFONT().FNT"},
    };
    for (const auto& c : cases) EXPECT_EQ(NewFontFileName(c.face), c.file) << c.face;
}

TEST(FontFileName, BasicFontHasItsKoreanName) { EXPECT_EQ(BasicFontFileName(), "KVFONT(기본폰트).FNT"); }

}  // namespace
}  // namespace typoran
