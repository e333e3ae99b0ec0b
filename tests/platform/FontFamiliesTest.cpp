// Font families as EnumFontFamiliesA lists them, with the tests' own
// fontconfig configuration (tests/fonts/fonts.conf).

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/FontResolution.h"
#include "tests/platform/Drawing.h"

namespace typoran {
namespace {

using testing_support::ScopedEnvironment;

// What is kept of one family after the callback returns. The name is converted from code page 949,
// so that it compares with the UTF-8 literals of the tests.
struct Listed {
    std::string name;  // UTF-8
    BYTE charSet;
    DWORD fontType;
};

// Collects the families through the callback's LPARAM, since a lambda passed as a plain function
// pointer cannot capture the vector. The enumeration's result is the callback's last return value,
// so 1 means that it ran to the end.
std::vector<Listed> ListFamilies() {
    std::vector<Listed> families;
    const int result = EnumFontFamiliesA(
        nullptr, nullptr,
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM data) {
            // A name that does not convert is listed as "?" instead of throwing out of the
            // enumeration.
            reinterpret_cast<std::vector<Listed>*>(data)->push_back(
                {platform::Cp949ToUtf8(font->lfFaceName).value_or("?"), font->lfCharSet, fontType});
            return 1;
        },
        reinterpret_cast<LPARAM>(&families));
    EXPECT_EQ(result, 1);
    return families;
}

// Indexes the families by name. emplace refuses a name that is already there, so a family listed
// twice fails the calling test instead of vanishing in the map.
std::map<std::string, Listed> ByName(const std::vector<Listed>& families) {
    std::map<std::string, Listed> byName;
    for (const auto& family : families) EXPECT_TRUE(byName.emplace(family.name, family).second) << family.name;
    return byName;
}

// The user's language by the desktop's rule: LC_ALL, then LC_MESSAGES,
// then LANG.
class Language {
public:
    // LC_ALL and LC_MESSAGES are unset because either would override LANG. The members put all
    // three variables back when the object goes.
    explicit Language(const char* lang)
        : all_("LC_ALL", nullptr), messages_("LC_MESSAGES", nullptr), lang_("LANG", lang) {}

private:
    ScopedEnvironment all_, messages_, lang_;
};

TEST(FontFamilies, AreListedUnderTheUsersLanguage) {
    // Each case names the same family twice, once as it must appear and once as it must not, so
    // listing it under both names fails too.
    struct Case {
        const char* lang;
        const char* listed;
        const char* notListed;
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", "나눔고딕", "NanumGothic"},
        {"C.UTF-8", "NanumGothic", "나눔고딕"},
        {"en_US.UTF-8", "NanumGothic", "나눔고딕"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        const Language language(c.lang);
        const auto families = ByName(ListFamilies());
        // Stops the test here, because at() below would throw for an absent name.
        ASSERT_TRUE(families.count(c.listed));
        EXPECT_FALSE(families.count(c.notListed));
        EXPECT_EQ(families.at(c.listed).charSet, HANGUL_CHARSET);
        EXPECT_EQ(families.at(c.listed).fontType, TRUETYPE_FONTTYPE);
        // A family without a Korean name keeps its English one; a Latin
        // face covers no Korean.
        ASSERT_TRUE(families.count("DejaVu Sans"));
        EXPECT_EQ(families.at("DejaVu Sans").charSet, ANSI_CHARSET);
        EXPECT_TRUE(families.count("Noto Sans CJK KR"));
    }
}

TEST(FontFamilies, LanguageVariablesAreReadInTheDesktopsOrder) {
    // Only LC_ALL asks for Korean, so the Korean name can appear only if it outranks the other
    // two.
    const ScopedEnvironment all("LC_ALL", "ko_KR.UTF-8");
    const ScopedEnvironment messages("LC_MESSAGES", "en_US.UTF-8");
    const ScopedEnvironment lang("LANG", "en_US.UTF-8");
    EXPECT_TRUE(ByName(ListFamilies()).count("나눔고딕"));
    // With LC_ALL empty, the English name comes from the variables after it. This guard is
    // destroyed before the first one on LC_ALL, so the Korean value comes back first and then the
    // value from before the test; the other order would leave Korean set.
    const ScopedEnvironment emptyAll("LC_ALL", "");  // an empty variable counts as unset
    EXPECT_TRUE(ByName(ListFamilies()).count("NanumGothic"));
}

TEST(FontFamilies, EveryListedNameFindsItsFamily) {
    for (const char* lang : {"ko_KR.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(lang);
        const Language language(lang);
        const auto families = ListFamilies();
        // Without a lower bound, an empty list would pass the loop below unchecked.
        EXPECT_GT(families.size(), 10u);
        EXPECT_EQ(families.size(), ListFamilies().size());
        for (const auto& family : families) {
            const testing_support::Font font(testing_support::FontArguments{family.name});
            const auto resolution = platform::ResolutionOf(font.get());
            EXPECT_FALSE(resolution.substitute) << family.name;
            EXPECT_EQ(resolution.family, family.name);
        }
    }
}

// Each listed family with every name it goes by, the listed one first,
// whichever language lists it; each of the names finds the family.
TEST(FontFamilies, EachListedFamilyHasAllItsNames) {
    const struct {
        const char* lang;
        const char* listed;
        std::vector<std::string> names;
    } cases[] = {
        {"C.UTF-8", "NanumGothic", {"NanumGothic", "나눔고딕"}},
        {"ko_KR.UTF-8", "나눔고딕", {"나눔고딕", "NanumGothic"}},
        {"ko_KR.UTF-8", "나눔스퀘어", {"나눔스퀘어", "NanumSquare", "NanumSquare Bold", "나눔스퀘어 Bold"}},
        {"C.UTF-8", "DejaVu Sans", {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Sans Light"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        const Language language(c.lang);
        const auto everyName = platform::FamilyNamesInEveryLanguage();
        // One entry for each listed family, so the two sizes must agree under either language.
        EXPECT_EQ(everyName.size(), ListFamilies().size());
        // The map's keys are in code page 949, while the names it holds are UTF-8, hence the
        // conversion here and none below.
        const auto names = everyName.find(platform::Utf8ToCp949(c.listed).value());
        ASSERT_NE(names, everyName.end());
        // Compared as sets because only the first name has a fixed place, which the next check
        // covers.
        EXPECT_EQ(std::set<std::string>(names->second.begin(), names->second.end()),
                  std::set<std::string>(c.names.begin(), c.names.end()));
        EXPECT_EQ(names->second.front(), c.listed);
        for (const std::string& name : names->second) {
            const testing_support::Font font(testing_support::FontArguments{name});
            EXPECT_FALSE(platform::ResolutionOf(font.get()).substitute) << name;
        }
    }
}

TEST(FontFamilies, ListingIsInOneOrderAndStopsWhenTheCallbackSaysSo) {
    const Language language("C.UTF-8");
    const auto first = ListFamilies();
    const auto second = ListFamilies();
    // The loop indexes both lists by the same i, so unequal sizes must end the test first.
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].name, second[i].name);

    int calls = 0;
    EXPECT_EQ(EnumFontFamiliesA(
                  nullptr, nullptr,
                  [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM data) {
                      ++*reinterpret_cast<int*>(data);
                      // Returning 0 ends the listing after the first family, and that 0 becomes
                      // the result of EnumFontFamiliesA.
                      return 0;
                  },
                  reinterpret_cast<LPARAM>(&calls)),
              0);
    EXPECT_EQ(calls, 1);
}

// With a family name given, the callback runs for the faces of that family instead of once for
// each family.
TEST(FontFamilies, AGivenFamilyListsItsFaces) {
    std::vector<LOGFONTA> faces;
    const std::string name = testing_support::Cp949("나눔고딕");
    EnumFontFamiliesA(
        nullptr, name.c_str(),
        [](const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM data) {
            // The whole record is copied, so that it can be checked after the enumeration has
            // ended.
            reinterpret_cast<std::vector<LOGFONTA>*>(data)->push_back(*font);
            return 1;
        },
        reinterpret_cast<LPARAM>(&faces));
    // NanumGothic.ttf and NanumGothicBold.ttf, under the name asked for.
    std::set<LONG> weights;
    for (const auto& face : faces) {
        // Both sides are code page 949 bytes. The Korean name must come back as asked for, even
        // where the language would list the family in English.
        EXPECT_EQ(std::string(face.lfFaceName), name);
        weights.insert(face.lfWeight);
    }
    // A set leaves the order of the faces open but requires both weights, 400 and 700, and no
    // other.
    EXPECT_EQ(weights, (std::set<LONG>{FW_NORMAL, FW_BOLD}));
}

}  // namespace
}  // namespace typoran
