#pragma once
// What the generator needs to know of each BMP code point: the Unicode
// version that assigned it (DerivedAge.txt), its general category and name
// (UnicodeData.txt), both from Debian's unicode-data.

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace typoran::base_image {

class UnicodeDatabase {
public:
    // Reads the two files from `directory`; throws when they are missing.
    explicit UnicodeDatabase(const std::string& directory);

    // The version that assigned the code point times ten (30 for 3.0), or 0
    // when it is unassigned.
    int AgeTimesTen(char32_t cp) const { return cp < ages_.size() ? ages_[cp] : 0; }
    bool AssignedBy(char32_t cp, int ageTimesTen) const {
        const int age = AgeTimesTen(cp);
        return age != 0 && age <= ageTimesTen;
    }
    // Two letters, "Lu", "Mn", "Cf", ...; "Cn" when unknown.
    std::string Category(char32_t cp) const;
    std::string Name(char32_t cp) const;

private:
    std::array<std::uint8_t, 0x10000> ages_{};
    std::unordered_map<char32_t, std::pair<std::string, std::string>> entries_;  // category, name
};

}  // namespace typoran::base_image
