/*
 * Registers a font file as a private resource and answers questions about its faces.
 * AddFontFileFace rules out unusable paths with specific messages, adds the file, then turns the
 * face index into a family name, taking the file back if that fails. The other functions find the
 * file again by its path in code page 949, so they need the same path that was added.
 */
#include "faces/FontFileFace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "generation/GlyphStyle.h"
#include "platform/gdi/FontResolution.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/CodePage.h"

namespace typoran {

Expected<std::string> AddFontFileFace(const std::string& path, int faceIndex) {
    namespace fs = std::filesystem;
    const std::string named = "the font file \"" + path + "\"";
    // Passing an error_code keeps status from throwing; the status it returns is enough for the
    // checks below.
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status)) return Failure{"cannot read " + named + ": No such file or directory"};
    if (fs::is_directory(status)) return Failure{"cannot read " + named + ": Is a directory"};
    // A FIFO or a device would be waited on for ever, or read without end.
    if (!fs::is_regular_file(status)) return Failure{"cannot read " + named + ": it is not a regular file"};
    // Opening the file here gives the system's own reason, such as a denied permission, where a
    // failed add would only give a count of 0. The probe is closed again before the add.
    if (std::ifstream probe(path, std::ios::binary); !probe)
        return Failure{"cannot read " + named + ": " + std::strerror(errno)};
    const auto narrow = platform::Utf8ToCp949(path);
    if (!narrow) return Failure{named + " has a name that code page 949 cannot hold"};

    const int faces = AddFontResourceExA(narrow->c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr);
    if (faces == 0)
        return Failure{named +
                       " is not a font kvfont can read (TrueType, OpenType, a collection, or a bitmap "
                       "font with a strike: BDF, PCF)"};
    // The add has already succeeded here, so it must be undone before failing. With 2 faces, index
    // 2 is refused as "takes 0 to 1, not 2".
    if (faceIndex >= faces) {
        RemoveFontFileFace(path);
        return Failure{named + " holds " + std::to_string(faces) + (faces == 1 ? " face" : " faces") +
                       "; --face-index takes 0" + (faces == 1 ? "" : " to " + std::to_string(faces - 1)) + ", not " +
                       std::to_string(faceIndex)};
    }
    const std::vector<std::string> families = platform::PrivateFontFamilies(narrow->c_str());
    // A negative index becomes a huge size_t, so it too yields an empty name and fails below.
    const std::string family =
        std::size_t(faceIndex) < families.size() ? families[std::size_t(faceIndex)] : std::string();
    const auto utf8 = platform::Cp949ToUtf8(family);
    if (family.empty() || !utf8) {
        RemoveFontFileFace(path);
        return Failure{"face " + std::to_string(faceIndex) + " of " + named + " has no family name kvfont can use"};
    }
    return *utf8;
}

void RemoveFontFileFace(const std::string& path) {
    // The flags must equal those of the add, or the resource is not found. A path that cannot be
    // converted was never added.
    if (const auto narrow = platform::Utf8ToCp949(path))
        RemoveFontResourceExA(narrow->c_str(), FR_PRIVATE | FR_NOT_ENUM, nullptr);
}

int FontFileFaceWeight(const std::string& path, int faceIndex) {
    const auto narrow = platform::Utf8ToCp949(path);
    if (!narrow) return kNormalWeight;
    const std::vector<LONG> weights = platform::PrivateFontWeights(narrow->c_str());
    // An index outside the list, negative ones included, counts as not bold.
    const bool bold =
        faceIndex >= 0 && std::size_t(faceIndex) < weights.size() && weights[std::size_t(faceIndex)] >= FW_BOLD;
    return bold ? kBoldWeight : kNormalWeight;
}

std::vector<FontFileFaceInfo> FontFileFaces(const std::string& path) {
    std::vector<FontFileFaceInfo> faces;
    const auto narrow = platform::Utf8ToCp949(path);
    if (!narrow) return faces;
    const std::vector<platform::PrivateFaceNames> named = platform::PrivateFontFaceNames(narrow->c_str());
    // The position in the list serves as the face index for the weight lookup.
    for (std::size_t index = 0; index < named.size(); ++index) {
        FontFileFaceInfo face;
        face.families = named[index].families;
        face.family = face.families.empty() ? "" : face.families.front();
        face.style = named[index].style;
        face.bitmapOnly = !named[index].outline;
        face.weight = FontFileFaceWeight(path, int(index));
        faces.push_back(std::move(face));
    }
    return faces;
}

}  // namespace typoran
