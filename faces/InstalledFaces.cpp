#include "faces/InstalledFaces.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "codepoints/Utf8.h"
#include "generation/FaceExclusion.h"
#include "generation/GdiHandles.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/FontsGeneration.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/ListOrder.h"
#include "platform/kernel/WideText.h"

namespace typoran {

namespace {

int CollectFace(const LOGFONTA* logicalFont, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(data);
    const std::string name = logicalFont->lfFaceName;
    // The dialog's rule; an empty name, which no --face can give, is left
    // out too.
    if (!name.empty() && !IsExcludedFace(name)) names.push_back(name);
    return 1;
}

// Where one word of a family name ends: a blank, a hyphen or an underscore.
bool IsSeparator(CodePoint cp) { return cp == ' ' || cp == '\t' || cp == '-' || cp == '_'; }

bool IsSmall(CodePoint cp) { return cp >= 'a' && cp <= 'z'; }
bool IsCapital(CodePoint cp) { return cp >= 'A' && cp <= 'Z'; }

using Text = std::vector<CodePoint>;

Text Decoded(const std::string& utf8) {
    auto decoded = DecodeUtf8(utf8);
    return decoded ? std::move(*decoded) : Text{};
}

// The text as names are compared: without separators, small letters only.
Text Folded(const Text& text) {
    Text folded;
    for (const CodePoint cp : text)
        if (!IsSeparator(cp)) folded.push_back(IsCapital(cp) ? CodePoint(cp - 'A' + 'a') : cp);
    return folded;
}

// The folded words of a name: split at separators and where a small
// letter meets a capital.
std::vector<Text> Words(const Text& text) {
    std::vector<Text> words(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsWord = i > 0 && IsSmall(text[i - 1]) && IsCapital(text[i]);
        if (IsSeparator(text[i]) || startsWord) {
            if (!words.back().empty()) words.emplace_back();
            if (IsSeparator(text[i])) continue;
        }
        words.back().push_back(text[i]);
    }
    if (words.back().empty()) words.pop_back();
    for (Text& word : words) word = Folded(word);
    return words;
}

std::size_t EditDistance(const Text& a, const Text& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// How like the wanted name a candidate is, smaller is likelier: the kind of
// likeness, then how far within it; nullopt when it is not like it. The
// kinds, likeliest first: the same name; a name that holds it (by how much
// more it holds); a name a few characters away (by how many); a name with a
// word a few characters away (by how many).
using Likeness = std::pair<int, std::size_t>;

std::optional<Likeness> LikenessOf(const Text& wanted, const Text& candidate) {
    const Text folded = Folded(candidate);
    if (wanted.empty() || folded.empty()) return std::nullopt;
    if (std::search(folded.begin(), folded.end(), wanted.begin(), wanted.end()) != folded.end())
        return Likeness{folded.size() == wanted.size() ? 0 : 1, folded.size() - wanted.size()};
    if (const std::size_t distance = EditDistance(wanted, folded);
        distance <= std::max<std::size_t>(2, wanted.size() / 3))
        return Likeness{2, distance};
    std::optional<Likeness> best;
    for (const Text& word : Words(candidate))
        if (const std::size_t distance = EditDistance(wanted, word); distance <= wanted.size() / 3)
            if (!best || distance < best->second) best = Likeness{3, distance};
    return best;
}

// The families' names as EnumFontFamiliesA lists them (code page 949), in
// the dialog's sorted list's order, which compares the names as the list
// holds them: decoded from code page 949.
std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    const OwnedSurfaceContext dc(platform::CreateSurfaceDC(1, 1));
    EnumFontFamiliesA(dc.get(), nullptr, CollectFace, reinterpret_cast<LPARAM>(&names));
    struct Listed {
        std::u16string units;
        std::string name;
    };
    std::vector<Listed> listed;
    for (std::string& name : names)
        listed.push_back({platform::DecodeToUtf16(949, name).value_or(std::u16string()), std::move(name)});
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return platform::CompareInListOrder(a.units, b.units) < 0;
    });
    std::vector<std::string> sorted;
    for (Listed& face : listed) sorted.push_back(std::move(face.name));
    return sorted;
}

std::string Utf8Name(const std::string& listed) { return platform::Cp949ToUtf8(listed).value_or(listed); }

}  // namespace

std::vector<std::string> InstalledFaceNames() {
    std::vector<std::string> names;
    for (const std::string& listed : ListedNames()) names.push_back(Utf8Name(listed));
    return names;
}

std::vector<InstalledFamily> InstalledFamilies() {
    const auto everyName = platform::FamilyNamesInEveryLanguage();
    std::vector<InstalledFamily> families;
    for (const std::string& listed : ListedNames()) {
        InstalledFamily family{Utf8Name(listed), {}};
        if (const auto names = everyName.find(listed); names != everyName.end()) family.names = names->second;
        if (family.names.empty() || family.names.front() != family.name)
            family.names.insert(family.names.begin(), family.name);
        families.push_back(std::move(family));
    }
    return families;
}

std::vector<std::string> SimilarNames(const std::string& name, const std::vector<InstalledFamily>& families,
                                      std::size_t count) {
    const Text wanted = Folded(Decoded(name));
    struct Like {
        Likeness likeness;
        const std::string* name;
    };
    std::vector<Like> like;
    for (const InstalledFamily& family : families) {
        std::optional<Like> best;
        for (const std::string& candidate : family.names)
            if (const auto likeness = LikenessOf(wanted, Decoded(candidate)))
                if (!best || *likeness < best->likeness) best = Like{*likeness, &candidate};
        if (best) like.push_back(*best);
    }
    std::stable_sort(like.begin(), like.end(), [](const Like& a, const Like& b) { return a.likeness < b.likeness; });
    std::vector<std::string> similar;
    for (std::size_t i = 0; i < like.size() && i < count; ++i) similar.push_back(*like[i].name);
    return similar;
}

std::string SimilarNamesHint(const std::string& name) {
    const auto similar = SimilarNames(name, InstalledFamilies(), 3);
    std::string hint = "'kvfont faces' lists them";
    for (std::size_t i = 0; i < similar.size(); ++i)
        hint = (i == 0 ? "did you mean " : hint + (i + 1 == similar.size() ? " or " : ", ")) + similar[i];
    if (!similar.empty()) hint += "?";
    return hint;
}

bool RereadInstalledFonts() { return platform::RescanInstalledFonts(); }

}  // namespace typoran
