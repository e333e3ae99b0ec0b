#pragma once
// The installed font families as kvfont names them, and the ones whose
// names are like a name that matches none.

#include <cstddef>
#include <string>
#include <vector>

namespace typoran {

// The families the dialog offers (UTF-8), in the dialog's order.
std::vector<std::string> InstalledFaceNames();

// A family with every name it goes by.
struct InstalledFamily {
    std::string name;                // as the dialog and kvfont faces list it, UTF-8
    std::vector<std::string> names;  // every name, in every language, UTF-8: `name` first
};

// The families the dialog offers, in the dialog's order, each with all its
// names (a Korean family by its English and its Korean name).
std::vector<InstalledFamily> InstalledFamilies();

// Up to `count` names of `families` that `name` is like, the likest first,
// at most one per family: the name of the family that `name` comes closest
// to, whichever of the family's names (English or Korean) that is. Case,
// blanks, hyphens and underscores do not count. Likest first: a name that
// is `name`; one that holds it (the less it holds beside it, the likelier);
// one a few characters away from it (to add, remove or change: up to a
// third of its length, at least 2); one with a word that is (a word runs
// between blanks, or to where a small letter meets a capital: "Lexi" and
// "Gulim" in "LexiGulim"). Ties go in the order of `families`.
std::vector<std::string> SimilarNames(const std::string& name, const std::vector<InstalledFamily>& families,
                                      std::size_t count);

// What to tell of a name that no installed family has: "did you mean A, B
// or C?" with up to three of the installed families like it, or "'kvfont
// faces' lists them" when none is.
std::string SimilarNamesHint(const std::string& name);

// Reads the installed fonts again when their files changed since they were
// read, in a build that matches fonts without fontconfig (whose folders, in
// a browser, gain the fonts the user allows); gives whether they were.
bool RereadInstalledFonts();

}  // namespace typoran
