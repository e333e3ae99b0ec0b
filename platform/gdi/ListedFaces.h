#pragma once
// The list EnumFontFamiliesA gives, whichever matching found its faces:
// one entry per family (or per face of one family), in the order of the
// names, and the calls of the callback.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/Gdi.h"

namespace typoran::platform {

// One entry of the list: a family under the name it is listed by, or with
// a family given, one face of it.
struct ListedFace {
    std::string name;  // code page 949, at most LF_FACESIZE - 1 bytes
    bool korean = false;
    bool outline = false;
    int weight = FW_NORMAL;
    bool italic = false;
};

// The entries by name, weight and slant, as they are gathered.
class ListedFaces {
public:
    // Adds `face`; faces listed under one name, weight and slant are one
    // entry, Korean and outline if any of them is.
    void Add(const ListedFace& face);
    // The entries in the order of their names, then weight and slant.
    std::vector<ListedFace> InOrder() const;

private:
    std::map<std::tuple<std::string, int, bool>, ListedFace> listed_;
};

// Calls `callback` with `data` for each of `faces` as EnumFontFamiliesA
// does, until it gives 0; gives what it gave last (1 for no face, 0 for no
// callback).
int EnumerateFaces(const std::vector<ListedFace>& faces, FONTENUMPROCA callback, LPARAM data);

}  // namespace typoran::platform
