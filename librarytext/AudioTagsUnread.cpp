#include "librarytext/AudioTags.h"

// The browser build has no TagLib: an audio file is named and refused, as
// a file that cannot be read is.

namespace typoran {

Expected<AudioTagText> ReadAudioTags(const std::filesystem::path& path) {
    return Failure{"cannot read the tags of \"" + path.string() + "\": this build reads no audio files"};
}

}  // namespace typoran
