/*
 * Merges font faces into a list without duplicates and reports such a list through a callback.
 * ListedFaces keys a map by name, weight and slant, so InOrder only copies out entries that are
 * already sorted.
 */
#include "platform/gdi/ListedFaces.h"

#include <cstring>

#include "platform/gdi/CellMetrics.h"

namespace typoran::platform {

void ListedFaces::Add(const ListedFace& face) {
    auto [it, added] = listed_.try_emplace({face.name, face.weight, face.italic}, face);
    // The first face under a key stays and later ones can only switch flags on: a non-Korean
    // bitmap face followed by a Korean outline one ends as HANGUL_CHARSET and TRUETYPE_FONTTYPE.
    if (!added) {
        it->second.korean = it->second.korean || face.korean;
        it->second.outline = it->second.outline || face.outline;
    }
}

std::vector<ListedFace> ListedFaces::InOrder() const {
    std::vector<ListedFace> faces;
    faces.reserve(listed_.size());
    for (const auto& entry : listed_) faces.push_back(entry.second);
    return faces;
}

int EnumerateFaces(const std::vector<ListedFace>& faces, FONTENUMPROCA callback, LPARAM data) {
    if (callback == nullptr) return 0;
    int result = 1;
    for (const ListedFace& face : faces) {
        LOGFONTA logicalFont{};
        logicalFont.lfHeight = kDefaultFontHeight;
        logicalFont.lfWeight = face.weight;
        logicalFont.lfItalic = face.italic ? 1 : 0;
        logicalFont.lfCharSet = face.korean ? HANGUL_CHARSET : ANSI_CHARSET;
        // Copies no terminator: the zeroed structure supplies it, so a name must leave one byte of
        // lfFaceName free.
        std::memcpy(logicalFont.lfFaceName, face.name.data(), face.name.size());
        TEXTMETRICA metrics{};
        metrics.tmHeight = kDefaultFontHeight;
        metrics.tmWeight = face.weight;
        metrics.tmItalic = logicalFont.lfItalic;
        metrics.tmCharSet = logicalFont.lfCharSet;
        result = callback(&logicalFont, &metrics, face.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
        if (result == 0) break;
    }
    return result;
}

}  // namespace typoran::platform
