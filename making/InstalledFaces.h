#pragma once
// The installed font families as kvfont names them, and the ones whose
// names are like a name that matches none.

#include <cstddef>
#include <string>
#include <vector>

namespace typoran {

// The families the dialog offers (UTF-8), in the dialog's order.
std::vector<std::string> InstalledFaceNames();

// Up to `count` of `names` most like `name` (ignoring case, by the number
// of characters to add, remove or change), the closest first; only those
// within a third of the name's length (at least 2) count as like it.
std::vector<std::string> SimilarNames(const std::string& name, const std::vector<std::string>& names,
                                      std::size_t count);

}  // namespace typoran
