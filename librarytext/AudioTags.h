#pragma once
// The text in the tags of audio files, read through TagLib: ID3v1 and
// ID3v2 (MP3), Vorbis comments (Ogg, FLAC), MP4, WMA and APE. Only the
// tags are read, never the audio.

#include <filesystem>
#include <string>
#include <vector>

#include "io/Failure.h"

namespace typoran {

struct AudioTagText {
    // The fields the player shows (title, artist, album, album artist,
    // composer, genre, lyrics), in UTF-8, each non-empty, in no set order.
    std::vector<std::string> fields;
    // The tags ("ID3v1", "ID3v2") whose Latin-1 fields were code page 949
    // (LegacyText.h) and were decoded so.
    std::vector<std::string> decodedFromCp949;
};

// Whether TagLib reads tags of a file of this name (by its extension, in
// any case): .mp3, .flac, .ogg, .oga, .opus, .spx, .m4a, .m4b, .mp4, .aac,
// .wma, .asf, .ape, .wv, .mpc, .tta, .wav, .aif, .aiff.
bool IsAudioFileName(const std::filesystem::path& path);

// Reads the tags of the audio file `path`. Fails with one line naming the
// file when it cannot be read, is empty, is no valid file of its kind or
// holds a tag cut short. Not thread-safe: TagLib's decoders of Latin-1
// fields, replaced here to find code page 949, are the process's.
Expected<AudioTagText> ReadAudioTags(const std::filesystem::path& path);

}  // namespace typoran
