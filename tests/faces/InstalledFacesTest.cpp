// The names kvfont suggests for a face name no installed family has, from
// a fixed list of families (nothing here depends on what is installed).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "faces/InstalledFaces.h"

namespace typoran {
namespace {

using Names = std::vector<std::string>;

// As a machine with the Baekmuk, Nanum, DejaVu, Noto and BM faces lists
// them to a user whose language is not Korean, but for one family listed
// by its Korean name (as it is to a Korean user).
const std::vector<InstalledFamily> kFamilies = {
    {"BM JUA", {"BM JUA"}},
    {"Baekmuk Batang", {"Baekmuk Batang"}},
    {"Baekmuk Gulim", {"Baekmuk Gulim"}},
    {"DejaVu Sans", {"DejaVu Sans"}},
    {"LexiGulim", {"LexiGulim"}},
    {"NanumGothic", {"NanumGothic", "나눔고딕"}},
    {"NanumGothicCoding", {"NanumGothicCoding", "나눔고딕코딩"}},
    {"NanumMyeongjo", {"NanumMyeongjo", "나눔명조"}},
    {"Noto Sans CJK KR", {"Noto Sans CJK KR"}},
    {"나눔바른고딕", {"나눔바른고딕", "NanumBarunGothic"}},
};

TEST(SimilarNames, FindTheFamiliesAUserMeantWhicheverOfTheirNamesWasTyped) {
    const struct {
        const char* typed;
        Names suggested;
    } cases[] = {
        {"Gulim", {"LexiGulim", "Baekmuk Gulim"}},                        // a word of the name, the shorter first
        {"Gullim", {"Baekmuk Gulim", "LexiGulim"}},                       // a word a letter away
        {"나눔 고딕", {"나눔고딕", "나눔고딕코딩", "나눔명조"}},          // blanks do not count
        {"고딕", {"나눔고딕", "나눔고딕코딩", "나눔바른고딕"}},           // part of a Korean name
        {"nanum gothic", {"NanumGothic", "NanumGothicCoding"}},           // nor does case
        {"NANUMBARUNGOTHIC", {"NanumBarunGothic", "NanumGothic"}},        // a Korean-listed family's English name
        {"NanumGotic", {"NanumGothic"}},                                  // a letter away
        {"Nanum", {"NanumGothic", "NanumMyeongjo", "NanumBarunGothic"}},  // at most three
        {"bm-jua", {"BM JUA"}},                                           // nor do hyphens
        {"Noto Sans KR", {"Noto Sans CJK KR"}},
        {"Helvetica", {}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SimilarNames(c.typed, kFamilies, 3), c.suggested) << c.typed;
}

}  // namespace
}  // namespace typoran
