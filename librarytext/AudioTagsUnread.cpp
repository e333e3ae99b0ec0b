#include "librarytext/AudioTags.h"
#include "librarytext/LegacyText.h"

// The browser build has no TagLib: an audio file is named and refused, as
// a file that cannot be read is.

namespace typoran {

Expected<AudioTagText> ReadAudioTags(const std::filesystem::path& path) {
    return Failure{"cannot read the tags of \"" + DecodePathText(path) + "\": this build reads no audio files"};
}

}  // namespace typoran
