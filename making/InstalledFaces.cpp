/*
 * Lists the font families to offer and finds those whose names resemble a mistyped one.
 * InstalledFaceNames gathers names through the CollectFace callback, sorts them by their UTF-16
 * form and only then converts them to UTF-8. SimilarNames works on any list of UTF-8 names,
 * comparing folded code points by EditDistance.
 */
#include "making/InstalledFaces.h"

#include <algorithm>
#include <cctype>

#include "generation/FaceExclusion.h"
#include "making/GdiHandles.h"
#include "making/Utf8.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"
#include "platform/kernel/ListOrder.h"
#include "platform/kernel/WideText.h"

namespace typoran {

namespace {

// `data` carries the address of the caller's vector, which must live until the enumeration
// returns.
int CollectFace(const LOGFONTA* logicalFont, const TEXTMETRICA*, DWORD, LPARAM data) {
    auto& names = *reinterpret_cast<std::vector<std::string>*>(data);
    const std::string name = logicalFont->lfFaceName;
    // The dialog's rule; an empty name, which no --face can give, is left
    // out too.
    if (!name.empty() && !IsExcludedFace(name)) names.push_back(name);
    // Any value but 0 keeps the enumeration going, so a face left out does not end it.
    return 1;
}

std::vector<CodePoint> Folded(const std::string& utf8) {
    auto decoded = DecodeUtf8(utf8);
    // Text that does not decode becomes empty, so its distance to a name is that name's whole
    // length. Only ASCII letters are folded.
    std::vector<CodePoint> text = decoded ? std::move(*decoded) : std::vector<CodePoint>{};
    for (CodePoint& cp : text)
        if (cp < 0x80) cp = CodePoint(std::tolower(int(cp)));
    return text;
}

std::size_t EditDistance(const std::vector<CodePoint>& a, const std::vector<CodePoint>& b) {
    // One row serves for the whole table: before step i, row[j] is the distance from the first i -
    // 1 characters of `a` to the first j of `b`. `diagonal` saves the old row[j - 1], which the
    // step before has overwritten.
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

}  // namespace

std::vector<std::string> InstalledFaceNames() {
    std::vector<std::string> names;
    const OwnedSurfaceContext dc(platform::CreateSurfaceDC(1, 1));
    EnumFontFamiliesA(dc.get(), nullptr, CollectFace, reinterpret_cast<LPARAM>(&names));
    // In the dialog's sorted list's order, which compares the names as the
    // list holds them: decoded from code page 949.
    struct Listed {
        std::u16string units;
        std::string name;
    };
    std::vector<Listed> listed;
    // Braced values are evaluated left to right, so each name is decoded before it is moved from.
    // One that does not decode sorts as empty text.
    for (std::string& name : names)
        listed.push_back({platform::DecodeToUtf16(949, name).value_or(std::u16string()), std::move(name)});
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
        return platform::CompareInListOrder(a.units, b.units) < 0;
    });
    std::vector<std::string> sorted;
    for (Listed& face : listed) sorted.push_back(platform::Cp949ToUtf8(face.name).value_or(std::move(face.name)));
    return sorted;
}

std::vector<std::string> SimilarNames(const std::string& name, const std::vector<std::string>& names,
                                      std::size_t count) {
    const std::vector<CodePoint> wanted = Folded(name);
    // For "Batnag" the limit is max(2, 6 / 3) = 2, and "Batang", two changes away, is just within
    // it.
    const std::size_t limit = std::max<std::size_t>(2, wanted.size() / 3);
    std::vector<std::pair<std::size_t, std::string>> close;
    for (const std::string& candidate : names)
        if (const std::size_t distance = EditDistance(wanted, Folded(candidate)); distance <= limit)
            close.emplace_back(distance, candidate);
    // Names at the same distance keep their order in `names`.
    std::stable_sort(close.begin(), close.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> similar;
    for (std::size_t i = 0; i < close.size() && i < count; ++i) similar.push_back(close[i].second);
    return similar;
}

}  // namespace typoran
