// The version record: Korean, code page 1200 (the record's text is Unicode).

#include "resources/ResourceData.h"

namespace typoran::resources {

namespace {

// clang-format off
constexpr VersionString kStrings[] = {
    {"FileDescription", "KIRAV Q7 Typoran "},
    {"FileVersion", "1, 0, 0, 0"},
    {"InternalName", "Q7타이포란"},
    {"LegalCopyright", kCopyright},
    {"OriginalFilename", "Typoran.EXE"},
    {"ProductName", "KIRAV Q7타이포란"},
    {"ProductVersion", "1, 0, 0, 0"},
};
// clang-format on

constexpr VersionRecord kVersions[] = {
    {LANG_KOREAN_KOREA, 1200, {1, 0, 0, 0}, {1, 0, 0, 0}, kStrings},
};

}  // namespace

std::span<const VersionRecord> Versions() { return kVersions; }

}  // namespace typoran::resources
