#include "librarytext/AudioTags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/fileref.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <string_view>

#include "librarytext/Id3v2Check.h"
#include "librarytext/LegacyText.h"
#include "librarytext/TagFileStream.h"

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
    return Failure{"cannot read the tags of \"" + DecodePathText(path) + "\": " + why};
}

// Where TagLib looks for an ID3v2 tag that does not start an MPEG file:
// before its first frame, which follows within a few bytes in any real one.
constexpr std::uint64_t kScannedHead = 64u << 10;
// The end of an MPEG file that its ID3v1 and APE tags may take.
constexpr std::uint64_t kScannedTail = 1u << 20;

// Whether TagLib reads a file of this name as MPEG audio: its tags are
// ID3v2 at the start and ID3v1 and APE at the end, and nothing between.
bool IsMpegFileName(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".mp3" || extension == ".aac";
}

// Checks the ID3v2 tags TagLib may parse in `file` before it does (see
// Id3v2Check.h); gives the complete size of the one at the start (0 for
// none). One at the start or in a chunk that is unsafe fails the file;
// one further in (which TagLib reads only when no MPEG frame comes first)
// is kept from TagLib instead.
Expected<std::uint64_t> CheckId3v2Tags(TagFileStream& file) {
    std::uint64_t inflated = 0, atStart = 0;
    const std::vector<std::uint64_t> candidates = Id3v2Candidates(file, kScannedHead);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        auto checked = CheckId3v2Tag(file, candidates[i], inflated);
        const bool scannedFor = i == 0 && candidates[i] > 0;
        if (!checked && scannedFor) file.KeepOut(candidates[i]);
        if (!checked && !scannedFor) return checked.failure();
        if (checked && candidates[i] == 0) atStart = *checked;
    }
    return atStart;
}

}  // namespace

Expected<AudioTagText> ReadAudioTags(const std::filesystem::path& path) {
    // Opened once, without waiting: what is read is what was looked at,
    // even when a named pipe takes the file's place in between.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return FileFailure("read", DecodePathText(path), errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return FileFailure("read", DecodePathText(path), error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return Refused(path, "not a regular file");
    }
    const auto size = std::uint64_t(status.st_size);
    TagFileStream stream(fd, path.string(), size);
    if (size == 0) return Refused(path, "the file is empty");

    const auto id3v2 = CheckId3v2Tags(stream);
    if (!id3v2) return Refused(path, id3v2.failure().message);
    if (IsMpegFileName(path))
        stream.ReadOnlyFrom({{0, *id3v2 + kScannedHead}, {size - std::min(size, kScannedTail), kScannedTail}});

    InstallDecoders();
    seen = {};
    const TagLib::FileRef file(&stream, false);
    if (file.isNull()) return Refused(path, "not a valid file of its kind");

    AudioTagText text;
    if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file.file())) {
        // The player shows either tag, so both are read.
        if (mpeg->hasID3v2Tag()) AddShown(mpeg->ID3v2Tag()->properties(), text.fields);
        if (mpeg->hasID3v1Tag()) AddShown(mpeg->ID3v1Tag()->properties(), text.fields);
    } else {
        AddShown(file.file()->properties(), text.fields);
    }
    if (seen.id3v1) text.decodedFromCp949.push_back("ID3v1");
    if (seen.id3v2) text.decodedFromCp949.push_back("ID3v2");
    return text;
}

}  // namespace typoran
