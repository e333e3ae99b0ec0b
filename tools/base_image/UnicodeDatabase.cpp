/*
 * Loads two semicolon-separated files into memory: ages into an array indexed by code point,
 * categories and names into a hash map. The constructor does all the reading, and a number it
 * cannot parse ends it with an exception.
 */
#include "tools/base_image/UnicodeDatabase.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace typoran::base_image {

namespace {

std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) fields.push_back(field);
    return fields;
}

std::string Trim(std::string s) {
    const auto first = s.find_first_not_of(" \t");
    // For a lone "\r", first is 0 and last is npos, so the length wraps to 0 and the result is
    // still empty.
    const auto last = s.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

std::ifstream Open(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path + " (install Debian's unicode-data)");
    return in;
}

}  // namespace

UnicodeDatabase::UnicodeDatabase(const std::string& directory) {
    auto ages = Open(directory + "/DerivedAge.txt");
    for (std::string line; std::getline(ages, line);) {
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty()) continue;
        const auto fields = Split(line, ';');
        const std::string range = Trim(fields.at(0));
        const std::string version = Trim(fields.at(1));
        const auto dots = range.find("..");
        const unsigned long first = std::stoul(range.substr(0, dots), nullptr, 16);
        const unsigned long last = dots == std::string::npos ? first : std::stoul(range.substr(dots + 2), nullptr, 16);
        const auto point = version.find('.');
        // Version 3.2 becomes 32 and 15.1 becomes 151; the byte that stores it holds no more than
        // 255, that is 25.5.
        const int age = std::stoi(version.substr(0, point)) * 10 + std::stoi(version.substr(point + 1));
        for (unsigned long cp = first; cp <= last && cp < ages_.size(); ++cp) ages_[cp] = std::uint8_t(age);
    }

    auto data = Open(directory + "/UnicodeData.txt");
    for (std::string line; std::getline(data, line);) {
        const auto fields = Split(line, ';');
        if (fields.size() < 3) continue;
        const auto cp = char32_t(std::stoul(fields[0], nullptr, 16));
        // Fields 1 and 2 are name and category, stored the other way round. The file lists large
        // blocks such as the CJK ideographs by first and last code point only, so those between
        // get no entry and report "Cn" and an empty name.
        if (cp < 0x10000) entries_[cp] = {fields[2], fields[1]};
    }
}

std::string UnicodeDatabase::Category(char32_t cp) const {
    const auto it = entries_.find(cp);
    return it == entries_.end() ? "Cn" : it->second.first;
}

std::string UnicodeDatabase::Name(char32_t cp) const {
    const auto it = entries_.find(cp);
    return it == entries_.end() ? std::string() : it->second.second;
}

}  // namespace typoran::base_image
