#pragma once
// Code page 949 as glibc's iconv reads it, written at build time by
// platform/kernel/tools/Cp949TableWriter.cpp (Cp949Table.cpp): the browser
// build's C library lacks it. Bytes 0x00-0x7F are ASCII.

#include <array>
#include <cstdint>

namespace typoran::platform {

// The UTF-16 unit of the two bytes (lead, trail) at index
// (lead - 0x80) * 256 + trail, for lead 0x80-0xFF; 0 where the pair is no
// character.
extern const std::array<char16_t, 0x8000> kCp949PairUnits;

// Bit b - 0x80 of this mask: byte b, 0x80-0xFF, alone at the end of the
// input is a character cut short (iconv's EINVAL) rather than an invalid
// one (EILSEQ).
extern const std::array<std::uint64_t, 2> kCp949CutShortLeads;

// The pairs (lead << 8 | trail) that are no character but that iconv
// takes whole before refusing them; every other such pair is refused at its
// first byte.
extern const std::array<std::uint16_t, 1> kCp949PairsTakenWhole;

}  // namespace typoran::platform
