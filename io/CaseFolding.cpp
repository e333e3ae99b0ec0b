#include "io/CaseFolding.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <cwctype>

namespace typoran {

namespace {

// The locale whose letters fold, made once; (locale_t)0 where the system
// has no C.UTF-8, and then only ASCII letters fold.
locale_t Utf8Locale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

// `name` with each character `change`d, decoded and encoded as UTF-8 in
// the C.UTF-8 locale; a byte that begins no character is kept.
template <typename Change>
std::string EachCharacter(std::string_view name, Change change) {
    std::string changed;
    changed.reserve(name.size());
    const locale_t utf8 = Utf8Locale();
    if (utf8 == static_cast<locale_t>(0)) {
        for (const char c : name) changed += static_cast<char>(change(static_cast<unsigned char>(c)));
        return changed;
    }
    const locale_t previous = ::uselocale(utf8);
    std::mbstate_t in{}, out{};
    char encoded[MB_LEN_MAX];
    for (std::size_t at = 0; at < name.size();) {
        wchar_t character = 0;
        const std::size_t length = std::mbrtowc(&character, name.data() + at, name.size() - at, &in);
        if (length == 0 || length > name.size() - at) {
            changed += name[at++];
            in = std::mbstate_t{};
            continue;
        }
        const std::size_t written = std::wcrtomb(encoded, static_cast<wchar_t>(change(character)), &out);
        if (written == static_cast<std::size_t>(-1))
            changed.append(name.substr(at, length));
        else
            changed.append(encoded, written);
        at += length;
    }
    ::uselocale(previous);
    return changed;
}

// The spelling with each ASCII letter in the other case: the letters
// every file system that folds case folds (vfat folds others only with
// some of its options).
std::string OtherCase(std::string_view name) {
    std::string swapped(name);
    for (char& c : swapped) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return swapped;
}

bool Lists(const DirectoryLookup& directory, const std::string& name) {
    const std::vector<std::string>& entries = directory.Entries();
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

}  // namespace

std::string FoldCase(std::string_view name) {
    return EachCharacter(name, [](wint_t c) { return std::towlower(std::towupper(c)); });
}

bool DiskDirectoryLookup::Resolves(const std::string& name) const {
    struct stat status {};
    return ::lstat((directory_ + "/" + name).c_str(), &status) == 0;
}

const std::vector<std::string>& DiskDirectoryLookup::Entries() const {
    if (read_) return entries_;
    read_ = true;
    if (DIR* listing = ::opendir(directory_.c_str())) {
        while (const dirent* entry = ::readdir(listing)) entries_.emplace_back(entry->d_name);
        ::closedir(listing);
    }
    return entries_;
}

bool NamesOneFile(const DirectoryLookup& directory, const std::string& one, const std::string& other) {
    const bool oneFound = directory.Resolves(one), otherFound = directory.Resolves(other);
    if (oneFound || otherFound) {
        // Found under one spelling only: the directory tells them apart.
        // Under both: one file, unless each is an entry of its own.
        if (!oneFound || !otherFound) return false;
        return !(Lists(directory, one) && Lists(directory, other));
    }
    for (const std::string& entry : directory.Entries()) {
        const std::string swapped = OtherCase(entry);
        if (swapped == entry) continue;
        // Two entries spelled apart only by case: a directory that tells
        // them apart. Else the other spelling finds the entry, or not.
        if (Lists(directory, swapped)) return false;
        return directory.Resolves(swapped);
    }
    return true;
}

}  // namespace typoran
