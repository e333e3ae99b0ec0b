#include "librarytext/AudioTags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include "librarytext/LegacyText.h"

namespace typoran {

namespace {

// The fields of a tag that the player shows, by TagLib's property names.
constexpr std::array<const char*, 7> kShownProperties{"TITLE",    "ARTIST", "ALBUM", "ALBUMARTIST",
                                                      "COMPOSER", "GENRE",  "LYRICS"};

// Which tags of the file being read had code page 949 in a Latin-1 field:
// TagLib's decoders are called while a file is opened and know no file.
struct Cp949Seen {
    bool id3v1 = false;
    bool id3v2 = false;
};
Cp949Seen seen;

TagLib::String Decoded(const TagLib::ByteVector& data, bool& cp949) {
    LegacyText text = DecodeLegacyText(std::string_view(data.data(), data.size()));
    if (text.encoding == LegacyEncoding::Cp949) cp949 = true;
    return TagLib::String(text.utf8, TagLib::String::UTF8);
}

class Id3v1Fields : public TagLib::ID3v1::StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override {
        // A field is padded with zero bytes or blanks.
        std::size_t length = std::find(data.begin(), data.end(), '\0') - data.begin();
        while (length > 0 && data[int(length - 1)] == ' ') --length;
        return Decoded(data.mid(0, unsigned(length)), seen.id3v1);
    }
};

class Id3v2Latin1Fields : public TagLib::ID3v2::Latin1StringHandler {
public:
    TagLib::String parse(const TagLib::ByteVector& data) const override { return Decoded(data, seen.id3v2); }
};

// TagLib's notes on odd files: the one line kvfont tells is enough.
class Silent : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

// Installed before every file, as another part of the program (a test
// writing tags, say) may have put its own in place.
void InstallDecoders() {
    static const Id3v1Fields id3v1;
    static const Id3v2Latin1Fields id3v2;
    static Silent silent;
    TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
    TagLib::setDebugListener(&silent);
}

void AddShown(const TagLib::PropertyMap& properties, std::vector<std::string>& fields) {
    for (const char* name : kShownProperties) {
        const auto found = properties.find(name);
        if (found == properties.end()) continue;
        for (const TagLib::String& value : found->second)
            if (!value.isEmpty()) fields.push_back(value.to8Bit(true));
    }
}

Failure Refused(const std::filesystem::path& path, const std::string& why) {
    return Failure{"cannot read the tags of \"" + path.string() + "\": " + why};
}

}  // namespace

Expected<AudioTagText> ReadAudioTags(const std::filesystem::path& path) {
    // The system's reason for a file that cannot be opened, which TagLib
    // would not tell.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileFailure("read", path, errno);
    struct stat status {};
    const int statted = ::fstat(fd, &status);
    const int error = errno;
    ::close(fd);
    if (statted != 0) return FileFailure("read", path, error);
    if (!S_ISREG(status.st_mode)) return Refused(path, "not a regular file");
    if (status.st_size == 0) return Refused(path, "the file is empty");

    InstallDecoders();
    seen = {};
    const TagLib::FileRef file(path.c_str(), false);
    if (file.isNull()) return Refused(path, "not a valid file of its kind");

    AudioTagText text;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.file())) {
        // The player shows either tag, so both are read.
        if (mpeg->hasID3v2Tag()) {
            const TagLib::ID3v2::Tag* tag = mpeg->ID3v2Tag();
            if (tag->header()->completeTagSize() > std::uint64_t(status.st_size))
                return Refused(path, "its ID3v2 tag is cut short (" + std::to_string(tag->header()->completeTagSize()) +
                                         " bytes in a file of " + std::to_string(status.st_size) + ")");
            AddShown(tag->properties(), text.fields);
        }
        if (mpeg->hasID3v1Tag()) AddShown(mpeg->ID3v1Tag()->properties(), text.fields);
    } else {
        AddShown(file.file()->properties(), text.fields);
    }
    if (seen.id3v1) text.decodedFromCp949.push_back("ID3v1");
    if (seen.id3v2) text.decodedFromCp949.push_back("ID3v2");
    return text;
}

}  // namespace typoran
