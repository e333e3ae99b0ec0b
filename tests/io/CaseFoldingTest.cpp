// Names that a file system folding case takes for one file, told from what
// a directory shows: a fake directory that folds case or not, and a
// directory of this machine's own.

#include "io/CaseFolding.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "io/OutputFile.h"
#include "tests/support/TempDirectory.h"

namespace typoran {
namespace {

// A directory holding `entries`, found under any spelling where it folds
// case, as FAT does.
class FakeDirectory final : public DirectoryLookup {
public:
    FakeDirectory(std::vector<std::string> entries, bool foldsCase)
        : entries_(std::move(entries)), foldsCase_(foldsCase) {}
    bool Resolves(const std::string& name) const override {
        return std::any_of(entries_.begin(), entries_.end(), [&](const std::string& entry) {
            return foldsCase_ ? FoldCase(entry) == FoldCase(name) : entry == name;
        });
    }
    const std::vector<std::string>& Entries() const override { return entries_; }

private:
    std::vector<std::string> entries_;
    bool foldsCase_;
};

TEST(CaseFolding, SpellingsApartOnlyInCaseFoldAlike) {
    EXPECT_EQ(FoldCase("In.FNT"), FoldCase("iN.fnt"));
    EXPECT_EQ(FoldCase("\u00C9T\u00C9.FNT"), FoldCase("\u00E9t\u00E9.fnt"));  // ÉTÉ, été
    EXPECT_EQ(FoldCase("\u0391.FNT"), FoldCase("\u03B1.FNT"));                // Greek alpha
    EXPECT_NE(FoldCase("a.FNT"), FoldCase("b.FNT"));
    EXPECT_EQ(FoldCase("KVFONT(\uAE30\uBCF8\uD3F0\uD2B8).FNT"), FoldCase("kvfont(\uAE30\uBCF8\uD3F0\uD2B8).fnt"));
    // Bytes that are no UTF-8 stay as they are, and still fold around them.
    EXPECT_EQ(FoldCase("A\xFF"
                       "B"),
              FoldCase("a\xFF"
                       "b"));
    EXPECT_NE(FoldCase("a\xFF"), FoldCase("a\xFE"));
}

TEST(CaseFolding, TheDirectoryTellsWhetherTwoSpellingsAreOneFile) {
    const struct {
        const char* name;
        std::vector<std::string> entries;
        bool foldsCase;
        std::string one, other;
        bool oneFile;
    } cases[] = {
        {"an existing file under another spelling, folding", {".", "..", "in.FNT"}, true, "in.FNT", "IN.FNT", true},
        {"the same, the other way round", {"in.FNT"}, true, "IN.FNT", "in.FNT", true},
        {"an existing file under another spelling, not folding", {"in.FNT"}, false, "in.FNT", "IN.FNT", false},
        {"two files spelled apart by case, not folding", {"a.FNT", "A.FNT"}, false, "a.FNT", "A.FNT", false},
        {"two new names beside a file, folding", {".", "..", "Music"}, true, "a.FNT", "A.FNT", true},
        {"two new names beside a file, not folding", {".", "..", "Music"}, false, "a.FNT", "A.FNT", false},
        {"two new names beside entries with no letters, folding", {".", "..", "01"}, true, "a.FNT", "A.FNT", true},
        {"two new names beside entries with no letters, not folding", {"01"}, false, "a.FNT", "A.FNT", true},
        {"two new names in an empty directory, folding", {}, true, "a.FNT", "A.FNT", true},
        {"two new names in an empty directory, not folding", {}, false, "a.FNT", "A.FNT", true},
        {"two new names beside a pair apart by case", {"x", "X"}, false, "a.FNT", "A.FNT", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NamesOneFile(FakeDirectory(c.entries, c.foldsCase), c.one, c.other), c.oneFile);
    }
}

// This machine's temporary directory tells case apart: two spellings are
// two files where any entry shows it, and taken for one where none can.
TEST(CaseFolding, OutputsApartOnlyInCaseAreRefusedUnlessTheDirectoryTellsThemApart) {
    testing_support::TempDirectory empty, holding;
    testing_support::WriteWholeFile(holding / "in.FNT", {'x'});
    using Paths = std::vector<std::filesystem::path>;
    const auto refusedEmpty = CheckDistinctFiles({}, Paths{empty / "a.FNT", empty / "A.FNT"});
    ASSERT_FALSE(refusedEmpty);
    EXPECT_NE(refusedEmpty.failure().message.find("also the output"), std::string::npos)
        << refusedEmpty.failure().message;
    EXPECT_NE(refusedEmpty.failure().message.find("ignores case"), std::string::npos) << refusedEmpty.failure().message;
    EXPECT_TRUE(CheckDistinctFiles({}, Paths{holding / "a.FNT", holding / "A.FNT"}));
    EXPECT_TRUE(CheckDistinctFiles(Paths{holding / "in.FNT"}, Paths{holding / "IN.FNT"}));
}

}  // namespace
}  // namespace typoran
