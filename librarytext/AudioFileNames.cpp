/*
 * Tells from a path's name alone, without opening the file, whether it is audio, by looking up its
 * lowercased extension in a fixed list.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "librarytext/AudioTags.h"

namespace typoran {

namespace {

// Lowercase, with the dot; a size above the number of entries would add empty ones, which match
// names without an extension.
constexpr std::array<std::string_view, 19> kAudioExtensions{".mp3", ".flac", ".ogg", ".oga", ".opus", ".spx", ".m4a",
                                                            ".m4b", ".mp4",  ".aac", ".wma", ".asf",  ".ape", ".wv",
                                                            ".mpc", ".tta",  ".wav", ".aif", ".aiff"};

}  // namespace

bool IsAudioFileName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // Taken as unsigned char because tolower is undefined for the negative values that non-ASCII
    // bytes may have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return std::find(kAudioExtensions.begin(), kAudioExtensions.end(), extension) != kAudioExtensions.end();
}

}  // namespace typoran
