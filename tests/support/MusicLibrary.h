#pragma once
// A small music library written by a test: audio files made of a few
// minimal frames (MP3), a bare stream header (FLAC) or three header pages
// (Ogg Vorbis), their tags written by TagLib itself; names in Hangul and
// Latin-1, a playlist and lyrics. One MP3 has a title in code page 949 in
// its ID3v1 tag, as old Korean taggers wrote it.

#include <taglib/flacfile.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TempDirectory.h"

namespace typoran::testing_support {

using Bytes = std::vector<unsigned char>;

// Four MPEG-1 Layer III frames, 128 kbit/s at 44.1 kHz: 417 bytes each.
inline Bytes MpegFrames() {
    Bytes bytes;
    for (int frame = 0; frame < 4; ++frame) {
        const Bytes header{0xFF, 0xFB, 0x90, 0x00};
        bytes.insert(bytes.end(), header.begin(), header.end());
        bytes.insert(bytes.end(), 417 - header.size(), 0);
    }
    return bytes;
}

// "fLaC" and its one metadata block, the stream information: blocks of
// 4096 samples, 44.1 kHz, two channels of 16 bits.
inline Bytes FlacStream() {
    Bytes bytes{'f', 'L', 'a', 'C', 0x80, 0, 0, 34, 0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0};
    const std::uint64_t format = (std::uint64_t{44100} << 44) | (std::uint64_t{1} << 41) | (std::uint64_t{15} << 36);
    for (int i = 7; i >= 0; --i) bytes.push_back(static_cast<unsigned char>(format >> (8 * i)));
    bytes.insert(bytes.end(), 16, 0);  // the MD5 of no audio
    return bytes;
}

inline std::uint32_t OggCrc(const Bytes& page) {
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// One Ogg page holding the single packet `packet` (under 255 bytes).
inline Bytes OggPage(const Bytes& packet, unsigned char flags, std::uint32_t sequence) {
    Bytes page{'O', 'g', 'g', 'S', 0, flags};
    page.insert(page.end(), 8, 0);                      // granule position
    page.insert(page.end(), {0x54, 0x59, 0x50, 0x4F});  // stream serial number
    for (int i = 0; i < 4; ++i) page.push_back(static_cast<unsigned char>(sequence >> (8 * i)));
    page.insert(page.end(), 4, 0);  // the checksum, filled in below
    page.push_back(1);
    page.push_back(static_cast<unsigned char>(packet.size()));
    page.insert(page.end(), packet.begin(), packet.end());
    const std::uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i) page[22 + std::size_t(i)] = static_cast<unsigned char>(crc >> (8 * i));
    return page;
}

// The three header pages of an Ogg Vorbis stream: identification, an
// empty comment, a token setup.
inline Bytes VorbisHeaders() {
    const Bytes identification{1, 'v', 'o', 'r', 'b', 'i', 's',  0, 0, 0, 0, 2, 0x44, 0xAC, 0,
                               0, 0,   0,   0,   0,   0,   0xF4, 1, 0, 0, 0, 0, 0,    0xB8, 1};
    const Bytes comment{3, 'v', 'o', 'r', 'b', 'i', 's', 1, 0, 0, 0, 'x', 0, 0, 0, 0, 1};
    const Bytes setup{5, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0};
    Bytes stream = OggPage(identification, 0x02, 0);
    const Bytes second = OggPage(comment, 0x00, 1), third = OggPage(setup, 0x04, 2);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.end());
    return stream;
}

// A zlib stream of `zeros` zero bytes, made a megabyte at a time: small
// (about a thousandth of what it inflates to) however much it holds.
inline Bytes ZlibOfZeros(std::uint64_t zeros) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::vector<unsigned char> chunk(1 << 20, 0), out(1 << 16);
    Bytes compressed;
    const auto drain = [&](int flush) {
        do {
            stream.next_out = out.data();
            stream.avail_out = unsigned(out.size());
            deflate(&stream, flush);
            compressed.insert(compressed.end(), out.begin(), out.end() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    for (std::uint64_t left = zeros; left > 0;) {
        const std::size_t now = std::size_t(std::min<std::uint64_t>(left, chunk.size()));
        stream.next_in = chunk.data();
        stream.avail_in = unsigned(now);
        drain(Z_NO_FLUSH);
        left -= now;
    }
    drain(Z_FINISH);
    deflateEnd(&stream);
    return compressed;
}

// `bytes` as zlib compresses them.
inline Bytes Zlib(const std::string& bytes) {
    uLongf size = compressBound(uLong(bytes.size()));
    Bytes compressed(size);
    compress(compressed.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()), uLong(bytes.size()));
    compressed.resize(size);
    return compressed;
}

// `value` in four bytes, the most significant first, of 8 bits or (as
// ID3v2 writes sizes) 7.
inline void AppendBigEndian(Bytes& bytes, std::uint32_t value, int bitsPerByte = 8) {
    const std::uint32_t mask = (1u << bitsPerByte) - 1;
    for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<unsigned char>((value >> (bitsPerByte * i)) & mask));
}

// An MP3 file that starts with an ID3v2 tag of one compressed frame `id`
// whose data says it inflates to `said` bytes and is `zlib`: ID3v2.3
// (the compression flag and the size in the frame's header) or ID3v2.4
// (the compression and data length flags, sizes of seven bits a byte).
inline Bytes CompressedFrameFile(int version, const std::string& id, std::uint32_t said, const Bytes& zlib) {
    const int bits = version == 3 ? 8 : 7;
    Bytes frame(id.begin(), id.end());
    AppendBigEndian(frame, std::uint32_t(4 + zlib.size()), bits);
    frame.push_back(0);
    frame.push_back(version == 3 ? 0x80 : 0x09);
    AppendBigEndian(frame, said, 7);
    frame.insert(frame.end(), zlib.begin(), zlib.end());
    Bytes file{'I', 'D', '3', static_cast<unsigned char>(version), 0, 0};
    AppendBigEndian(file, std::uint32_t(frame.size()), 7);
    file.insert(file.end(), frame.begin(), frame.end());
    const Bytes audio = MpegFrames();
    file.insert(file.end(), audio.begin(), audio.end());
    return file;
}

inline TagLib::String Utf8(const std::string& text) { return TagLib::String(text, TagLib::String::UTF8); }

// Bytes kept as they are in a Latin-1 field: each byte one character.
inline TagLib::String RawBytes(const std::string& bytes) { return TagLib::String(bytes, TagLib::String::Latin1); }

struct MusicLibrary {
    TempDirectory directory;
    std::filesystem::path root = directory / "music";
};

// "좋은" in code page 949, then " 날" (U+B0A0): "좋은 날".
inline const std::string kCp949Title = "\xC1\xC1\xC0\xBA \xB3\xAF";

// music/
//   가요/아이유 - 좋은 날.mp3    ID3v2 (UTF-16): 좋은 날, 아이유
//   가요/옛 노래.mp3             ID3v1 only, title in code page 949: 좋은 날; artist 뷁
//   가요/좋은 날.lrc             [ti:좋은 날] and two lines of lyrics
//   Café/Beyoncé - Déjà Vu.flac  Vorbis comment: Déjà Vu, Beyoncé
//   Café/Sigur Rós.ogg           Vorbis comment: Hoppípolla 🎵 (U+1F3B5, beyond U+FFFF)
//   list.m3u                     #EXTINF titles and entries
//   .hidden.txt                  left out: 숨
//   cover.jpg                    no text the player shows: 표
inline void WriteMusicLibrary(const MusicLibrary& library) {
    namespace fs = std::filesystem;
    const fs::path korean = library.root / "가요", latin = library.root / "Café";
    fs::create_directories(korean);
    fs::create_directories(latin);

    WriteWholeFile(korean / "아이유 - 좋은 날.mp3", MpegFrames());
    {
        TagLib::MPEG::File file((korean / "아이유 - 좋은 날.mp3").c_str(), false);
        file.ID3v2Tag(true)->setTitle(Utf8("좋은 날"));
        file.ID3v2Tag(true)->setArtist(Utf8("아이유"));
        file.save(TagLib::MPEG::File::ID3v2);
    }
    WriteWholeFile(korean / "옛 노래.mp3", MpegFrames());
    {
        TagLib::MPEG::File file((korean / "옛 노래.mp3").c_str(), false);
        file.ID3v1Tag(true)->setTitle(RawBytes(kCp949Title));
        file.ID3v1Tag(true)->setArtist(RawBytes("\x94\xEE"));  // 뷁, one of the syllables code page 949 adds
        file.save(TagLib::MPEG::File::ID3v1);
    }
    WriteWholeFile(latin / "Beyoncé - Déjà Vu.flac", FlacStream());
    {
        TagLib::FLAC::File file((latin / "Beyoncé - Déjà Vu.flac").c_str(), false);
        file.xiphComment(true)->setTitle(Utf8("Déjà Vu"));
        file.xiphComment(true)->setArtist(Utf8("Beyoncé"));
        file.save();
    }
    WriteWholeFile(latin / "Sigur Rós.ogg", VorbisHeaders());
    {
        TagLib::Ogg::Vorbis::File file((latin / "Sigur Rós.ogg").c_str(), false);
        file.tag()->setTitle(Utf8("Hoppípolla \U0001F3B5"));
        file.save();
    }
    const std::string lyrics =
        "[ti:좋은 날]\n[length:03:49]\n[00:01.00]눈물이 차올라서\n[00:05.50]<00:05.50>고개를 들어\n";
    WriteWholeFile(korean / "좋은 날.lrc", Bytes(lyrics.begin(), lyrics.end()));
    const std::string playlist =
        "#EXTM3U\n#EXTINF:229,아이유 - 좋은 날\n가요/아이유 - 좋은 날.mp3\n#EXTINF:200,Beyoncé - Déjà Vu\n"
        "Café/Beyoncé - Déjà Vu.flac\n";
    WriteWholeFile(library.root / "list.m3u", Bytes(playlist.begin(), playlist.end()));
    const std::string hidden = "숨", picture = "표";
    WriteWholeFile(library.root / ".hidden.txt", Bytes(hidden.begin(), hidden.end()));
    WriteWholeFile(library.root / "cover.jpg", Bytes(picture.begin(), picture.end()));
}

}  // namespace typoran::testing_support
