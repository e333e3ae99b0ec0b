#pragma once
// A run of code points named on the command line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fontimage/FontImageLayout.h"
#include "io/Failure.h"

namespace typoran {

// The code points first..last, both included; first <= last.
struct CodePointRange {
    CodePoint first;
    CodePoint last;

    std::size_t Count() const { return std::size_t{last} - first + 1; }
    friend bool operator==(const CodePointRange&, const CodePointRange&) = default;
};

// Reads "U+XXXX-U+YYYY" or a single "U+XXXX" (the range of one code point):
// 1 to 4 hex digits of either case after "U+" or "u+", nothing around them,
// the first code point not above the last. So a range holds at most 0x10000
// code points. The message is one line that quotes `text`. A pure function
// of `text`.
Expected<CodePointRange> ParseCodePointRange(std::string_view text);

// Reads one code point, "U+XXXX" by the same rule, nothing around it. The
// message is one line that quotes `text`. A pure function of `text`.
Expected<CodePoint> ParseCodePoint(std::string_view text);

// "U+XXXX": upper-case hex digits, at least four (five or six for a value
// above U+FFFF, which only a message about input names).
std::string CodePointName(std::uint32_t value);

}  // namespace typoran
