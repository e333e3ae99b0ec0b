/*
 * Runs two converters over the same byte strings and compares everything a caller could observe.
 * Each test builds a list of inputs and hands it to ExpectSameAsIconv, which opens one converter
 * of each kind for a pair of encodings. Run calls either of them through iconv's calling
 * convention and packs the effects into an Outcome, which is compared as a whole and printed on a
 * mismatch. The expected values are therefore never written down: they come from the iconv of the
 * machine the tests run on.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/kernel/Transcoder.h"

// The browser build's transcoder (code page 949 from the table written from
// glibc's iconv) against glibc's iconv itself: the same result, error, bytes
// taken and bytes written for every input.

namespace {

using typoran::platform::Encoding;
using typoran::platform::Transcoder;

// UTF-16 is named with the host's byte order because the tests pass char16_t memory as it lies.
// Plain "UTF-16" would bring a byte order mark into the comparison.
const char* IconvName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Cp949:
            return "CP949";
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Utf16:
            break;
    }
    return std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
}

struct Outcome {
    bool refused;
    int error;
    std::size_t taken;
    std::string written;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& outcome) {
    os << (outcome.refused ? "refused errno " + std::to_string(outcome.error) : std::string("done")) << ", took "
       << outcome.taken << ", wrote";
    for (unsigned char byte : outcome.written) os << ' ' << std::hex << int(byte) << std::dec;
    return os;
}

// `convert` moves the pointers and lowers the counts as iconv does, so bytes taken and written
// follow from what is left: with room for 5 and 1 left over, 4 were written. A count returned on
// success is not kept; only -1 matters.
template <typename Convert>
Outcome Run(Convert convert, const std::string& input, std::size_t room) {
    std::string output(room, '\0');
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = room;
    errno = 0;
    const bool refused = convert(&in, &inLeft, &out, &outLeft) == std::size_t(-1);
    // errno is meaningful only after a refusal, so a success records 0; a stale value would
    // otherwise make equal outcomes differ.
    return {refused, refused ? errno : 0, input.size() - inLeft, output.substr(0, room - outLeft)};
}

// Both conversions of `inputs` from `from` to `to`, with `room` bytes of
// output; the failures name the input.
void ExpectSameAsIconv(Encoding to, Encoding from, const std::vector<std::string>& inputs, std::size_t room = 16) {
    iconv_t cd = iconv_open(IconvName(to), IconvName(from));
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    Transcoder transcoder(to, from);
    ASSERT_TRUE(transcoder.Valid());
    int differences = 0;
    for (const std::string& input : inputs) {
        // Puts the shared descriptor back into its initial state, so an input that was refused or
        // cut short cannot affect the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const Outcome expected = Run([&](auto... a) { return iconv(cd, a...); }, input, room);
        const Outcome actual = Run([&](auto... a) { return transcoder.Convert(a...); }, input, room);
        // Every difference is counted but only the first five are reported, since one wrong table
        // range could fail thousands of inputs. The count is checked after the loop.
        if (expected != actual && ++differences <= 5) {
            std::string bytes;
            for (unsigned char byte : input) bytes += ' ' + std::to_string(byte);
            ADD_FAILURE() << "input bytes" << bytes << ": iconv " << expected << "; table " << actual;
        }
    }
    iconv_close(cd);
    EXPECT_EQ(differences, 0);
}

std::string Utf16(std::u16string_view units) {
    return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

// The letter after a byte or pair shows how much a converter takes: the outcomes differ if one
// swallows the letter with a bad lead byte and the other stops before it. A lead byte alone covers
// input that ends inside a character.
TEST(TableTranscoder, ReadsEveryByteAndPairOfCodePage949AsIconv) {
    std::vector<std::string> inputs;
    for (int lead = 0; lead <= 0xFF; ++lead) {
        inputs.push_back(std::string(1, char(lead)));
        inputs.push_back(std::string{char(lead), 'A'});
        for (int trail = 0; trail <= 0xFF; ++trail) inputs.push_back(std::string{char(lead), char(trail), 'B'});
    }
    ExpectSameAsIconv(Encoding::Utf16, Encoding::Cp949, inputs);
    ExpectSameAsIconv(Encoding::Utf8, Encoding::Cp949, inputs);
}

TEST(TableTranscoder, WritesEveryCharacterAsIconv) {
    std::vector<std::string> utf16, utf8;
    // Every character of the first plane; beyond it, the tags that mark a
    // language (which iconv drops from code page 949) and a sample.
    for (char32_t u = 0; u <= 0x10FFFF; u += u <= 0xFFFF || (u >= 0xE0000 && u <= 0xE0080) ? 1 : 0x3F) {
        // Surrogates are no characters by themselves; StopsWhereIconvStops covers them.
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        // Beyond the first plane a character becomes a surrogate pair: 0x1F600 less 0x10000 is
        // 0xF600, whose upper bits give 0xD83D and lower ten 0xDE00.
        const std::u16string units = u <= 0xFFFF ? std::u16string{char16_t(u)}
                                                 : std::u16string{char16_t(0xD800 + ((u - 0x10000) >> 10)),
                                                                  char16_t(0xDC00 + ((u - 0x10000) & 0x3FF))};
        utf16.push_back(Utf16(units + u'Z'));
        std::string bytes(4, '\0');
        char* in = utf16.back().data();
        // Leaves out the closing Z, which is two bytes in UTF-16 and is added to the UTF-8 form as
        // one byte below.
        std::size_t inLeft = units.size() * sizeof(char16_t);
        char* out = bytes.data();
        std::size_t outLeft = bytes.size();
        // The UTF-8 inputs come from the transcoder itself; the UTF-16 to UTF-8 comparison below
        // checks this same conversion against iconv.
        Transcoder(Encoding::Utf8, Encoding::Utf16).Convert(&in, &inLeft, &out, &outLeft);
        utf8.push_back(bytes.substr(0, bytes.size() - outLeft) + "Z");
    }
    ExpectSameAsIconv(Encoding::Cp949, Encoding::Utf16, utf16);
    ExpectSameAsIconv(Encoding::Utf8, Encoding::Utf16, utf16);
    ExpectSameAsIconv(Encoding::Cp949, Encoding::Utf8, utf8);
    ExpectSameAsIconv(Encoding::Utf16, Encoding::Utf8, utf8);
}

TEST(TableTranscoder, StopsWhereIconvStops) {
    // Lone and cut-short surrogates, a full output.
    const std::vector<std::string> utf16{Utf16(u"A\xD800"),        Utf16(u"A\xDC00"),        Utf16(u"A\xD800Z"),
                                         Utf16(u"\xD83D\xDE00"),   Utf16(u"가나다라마바사"), Utf16(u"ABCDEFGH"),
                                         Utf16(u"A").substr(0, 1), Utf16(u"\xD83D") + "\x01"};
    // Five bytes end in the middle of a character: two Korean syllables fill 4 bytes of code page
    // 949 and the third does not fit, while in UTF-8 one takes 3 and the second does not fit.
    ExpectSameAsIconv(Encoding::Cp949, Encoding::Utf16, utf16, 5);
    ExpectSameAsIconv(Encoding::Utf8, Encoding::Utf16, utf16, 5);
    // Every first byte before every second byte and a third, and the ends of
    // the three- and four-byte forms.
    std::vector<std::string> utf8;
    for (int first = 0x80; first <= 0xFF; ++first)
        for (int second = 0; second <= 0xFF; ++second) {
            utf8.push_back(std::string{char(first), char(second)});
            // The two continuation bytes let three- and four-byte forms be complete, where the
            // shorter input above cuts them off.
            utf8.push_back(std::string{char(first), char(second), '\x80', '\x80'});
        }
    for (const char* edge : {"\xE0\xA0", "\xED\x9F\xBF", "\xEF\xBF\xBF", "\xF0\x90\x80", "\xF4\x8F\xBF\xBF",
                             "\xE2\x82\xACZ", "\xE2\x28\xA1", "\xF0\x28\x8C\x28"})
        utf8.push_back(edge);
    ExpectSameAsIconv(Encoding::Utf16, Encoding::Utf8, utf8);
    ExpectSameAsIconv(Encoding::Cp949, Encoding::Utf8, utf8);
    // Each syllable is 3 bytes in and 2 out, so the output is full after two of them, with 6 of
    // the 12 input bytes taken.
    ExpectSameAsIconv(Encoding::Cp949, Encoding::Utf8, {"가나다라"}, 5);
}

}  // namespace
