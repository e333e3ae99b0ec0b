#pragma once
// The ID3v2 tags of a file looked at before TagLib parses them. A frame of
// ID3v2.3 or 2.4 may be compressed with zlib, and TagLib inflates it whole
// into memory, however large it comes out: a file of one megabyte can hold
// a frame that inflates to a gigabyte. Here each tag TagLib would parse is
// walked frame by frame as TagLib walks it, and each compressed frame is
// inflated into a small buffer and counted, never kept: a tag whose
// compressed frames say or prove they inflate to more than a title, an
// album and lyrics ever need is kept from TagLib.

#include <cstdint>
#include <string>
#include <vector>

#include "io/Failure.h"
#include "librarytext/TagFileStream.h"

namespace typoran {

// The most that the compressed frames of one file's ID3v2 tags may
// inflate to, together.
inline constexpr std::uint64_t kMostInflatedBytes = 16u << 20;
// The most compressed frames in one tag: TagLib copies the rest of the tag
// for each.
inline constexpr int kMostCompressedFrames = 64;

// Where TagLib may find ID3v2 tags in `file`: the first "ID3" in its first
// `headBytes` (at the start, or before the first MPEG frame, where TagLib
// looks for one in an MPEG file), and the "ID3 " chunks of a WAV or AIFF
// file. In file order.
std::vector<std::uint64_t> Id3v2Candidates(TagFileStream& file, std::uint64_t headBytes);

// Checks the ID3v2 tag at `offset` of `file`, if there is one there, and
// gives its complete size (0 for none). Fails, with the reason, when it
// claims more bytes than the file has after `offset` ("cut short") or more
// than kMostTagBytes, or when its compressed frames, with those of the
// tags checked before with the same `inflated` count, say or prove that
// they inflate to more than kMostInflatedBytes, or are more than
// kMostCompressedFrames.
Expected<std::uint64_t> CheckId3v2Tag(TagFileStream& file, std::uint64_t offset, std::uint64_t& inflated);

}  // namespace typoran
