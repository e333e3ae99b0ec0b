// Writes the table of the code points no face should draw (unassigned,
// controls, noncharacters) from the system's Unicode character database
// (ICU), at build time, so that the programs need neither ICU nor its data
// when they run: kvfont runs under tight memory limits, and ICU's data
// alone maps some 30 MB.
//
// Usage: UndrawnCodePointTable OUT.cpp

#include <unicode/uchar.h>
#include <unicode/uclean.h>
#include <unicode/uversion.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: UndrawnCodePointTable OUT.cpp\n";
        return 2;
    }
    constexpr std::size_t kCodePoints = 0x10000;
    std::array<std::uint64_t, kCodePoints / 64> words{};
    for (std::size_t u = 0; u < kCodePoints; ++u) {
        const auto c = UChar32(u);
        const auto type = u_charType(c);
        const bool undrawn =
            type == U_UNASSIGNED || type == U_CONTROL_CHAR || u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
        if (undrawn) words[u / 64] |= std::uint64_t{1} << (u % 64);
    }
    char version[U_MAX_VERSION_STRING_LENGTH] = {};
    UVersionInfo unicode{};
    u_getUnicodeVersion(unicode);
    u_versionToString(unicode, version);
    u_cleanup();

    std::ofstream out(argv[1]);
    out << "// Written by codepoints/tools/UndrawnCodePointTable.cpp from ICU's character\n"
        << "// database, Unicode " << version << ". Bit u % 64 of word u / 64: U+u is\n"
        << "// unassigned, a control or a noncharacter.\n\n"
        << "#include \"codepoints/UndrawnCodePoints.h\"\n\n"
        << "namespace typoran {\n\n"
        << "const std::array<std::uint64_t, 1024> kUndrawnCodePointWords{\n";
    for (std::size_t i = 0; i < words.size(); ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "0x%016llxu,", static_cast<unsigned long long>(words[i]));
        out << (i % 4 == 0 ? "    " : " ") << word << (i % 4 == 3 ? "\n" : "");
    }
    out << "};\n\n}  // namespace typoran\n";
    out.close();
    if (!out) {
        std::cerr << "UndrawnCodePointTable: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
