// Writes code page 949 as glibc's iconv reads it (platform/kernel/Cp949Table.h),
// at build time, for the browser build, whose C library lacks it. Checks that
// iconv writes each character back as the bytes it was read from, so the
// table serves both directions.
//
// Usage: Cp949TableWriter OUT.cpp

#include <iconv.h>

#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// Probes iconv's CP949 decoder with single bytes and byte pairs, checks the encoder against the
// answers, and prints three constant tables as C++ source. main sorts the outcomes from Decode
// into pairs, cutShort and takenWhole, while bytesOf maps each character back to its pair for the
// encoder check. Output starts only after the checks pass, so a mismatch leaves OUT.cpp untouched.
// The byte order is spelled out because plain "UTF-16" would make iconv write a byte order mark
// ahead of the text.
const char* const kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

struct Decoded {
    std::size_t result;
    int error;
    std::size_t taken;
    std::vector<char16_t> units;
};

// The first call, with null buffers, resets the converter so that one probe cannot affect the
// next. iconv then lowers inLeft and outLeft as it works, and both counts come from what remains:
// one decoded unit takes outLeft from 8 to 6, so count is (8 - 6) / 2 = 1.
Decoded Decode(iconv_t cd, const std::string& bytes) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::array<char16_t, 4> units{};
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = reinterpret_cast<char*>(units.data());
    std::size_t outLeft = sizeof units;
    errno = 0;
    const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    const auto count = (sizeof units - outLeft) / sizeof(char16_t);
    return {result, result == std::size_t(-1) ? errno : 0, bytes.size() - inLeft,
            std::vector<char16_t>(units.begin(), units.begin() + std::ptrdiff_t(count))};
}

int Fail(const std::string& message) {
    std::cerr << "Cp949TableWriter: " << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: Cp949TableWriter OUT.cpp\n";
        return 2;
    }
    iconv_t decoder = iconv_open(kUtf16, "CP949");
    iconv_t encoder = iconv_open("CP949", kUtf16);
    // iconv_open reports failure as (iconv_t)-1, not as a null pointer.
    if (decoder == reinterpret_cast<iconv_t>(-1) || encoder == reinterpret_cast<iconv_t>(-1))
        return Fail("iconv has no CP949");

    for (int byte = 0; byte < 0x80; ++byte) {
        const Decoded d = Decode(decoder, std::string(1, char(byte)));
        if (d.error != 0 || d.units != std::vector<char16_t>{char16_t(byte)})
            return Fail("a byte below 0x80 is not ASCII");
    }
    // One slot for each of 128 leads times 256 trails, with 0 meaning no character; real entries
    // are at least 0x80, so the two cannot be confused. Bytes B0 A1 land at 0x30 * 256 + 0xA1 =
    // 0x30A1.
    std::vector<char16_t> pairs(0x8000, 0);
    // One bit per lead from 0x80: lead 0xC1 is number 65, hence bit 1 of the second word.
    std::array<std::uint64_t, 2> cutShort{};
    std::vector<unsigned> takenWhole;
    std::map<char16_t, unsigned> bytesOf;
    for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
        // EINVAL means the input ended inside a sequence, so this byte can start a pair; EILSEQ
        // means it cannot start anything.
        const Decoded alone = Decode(decoder, std::string(1, char(lead)));
        if (alone.error == EINVAL)
            cutShort[(lead - 0x80) / 64] |= std::uint64_t{1} << ((lead - 0x80) % 64);
        else if (alone.error != EILSEQ || alone.taken != 0)
            return Fail("a lone byte from 0x80 is neither cut short nor invalid");
        for (unsigned trail = 0; trail <= 0xFF; ++trail) {
            const Decoded d = Decode(decoder, std::string{char(lead), char(trail)});
            if (d.error == 0) {
                if (d.taken != 2 || d.units.size() != 1 || d.units[0] < 0x80)
                    return Fail("a pair is not one character outside ASCII");
                pairs[(lead - 0x80) * 256 + trail] = d.units[0];
                // emplace keeps the first pair and reports the duplicate; a character with two
                // pairs would have no single way back to bytes.
                if (!bytesOf.emplace(d.units[0], lead << 8 | trail).second)
                    return Fail("two pairs read as one character");
            } else if (d.error == EILSEQ && d.taken == 2 && d.units.empty()) {
                // Refused, yet both bytes were consumed. The slot in pairs stays 0 as for other
                // refusals, so these pairs need a list of their own.
                takenWhole.push_back(lead << 8 | trail);
            } else if (d.error != EILSEQ || d.taken != 0) {
                return Fail("a pair is refused in a way the table cannot say");
            }
        }
    }
    // Every character written back as its pair, and nothing else written.
    for (unsigned u = 0x80; u <= 0xFFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;
        iconv(encoder, nullptr, nullptr, nullptr, nullptr);
        char16_t unit = char16_t(u);
        char* in = reinterpret_cast<char*>(&unit);
        std::size_t inLeft = sizeof unit;
        std::array<unsigned char, 8> bytes{};
        char* out = reinterpret_cast<char*>(bytes.data());
        std::size_t outLeft = bytes.size();
        const bool written = iconv(encoder, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
        const auto found = bytesOf.find(char16_t(u));
        if (written != (found != bytesOf.end()))
            return Fail("iconv writes a character it does not read, or the reverse");
        // found may be dereferenced here because the check above returned unless written and found
        // agree.
        if (written && (bytes.size() - outLeft != 2 || unsigned(bytes[0] << 8 | bytes[1]) != found->second))
            return Fail("iconv writes a character as bytes other than those it reads");
    }
    iconv_close(decoder);
    iconv_close(encoder);
    // The array type printed below has a fixed length of 1, so another count would not match it.
    if (takenWhole.size() != 1) return Fail("the number of pairs taken whole is not the header's");

    std::ofstream out(argv[1]);
    out << "// Written by platform/kernel/tools/Cp949TableWriter.cpp from glibc's iconv.\n\n"
        << "#include \"platform/kernel/Cp949Table.h\"\n\n"
        << "namespace typoran::platform {\n\n"
        << "const std::array<char16_t, 0x8000> kCp949PairUnits{\n";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        char unit[16];
        std::snprintf(unit, sizeof unit, "0x%04x,", unsigned(pairs[i]));
        out << (i % 8 == 0 ? "    " : " ") << unit << (i % 8 == 7 ? "\n" : "");
    }
    out << "};\n\nconst std::array<std::uint64_t, 2> kCp949CutShortLeads{";
    for (std::size_t i = 0; i < cutShort.size(); ++i) {
        char word[32];
        std::snprintf(word, sizeof word, "%s0x%016llxu", i ? ", " : "", static_cast<unsigned long long>(cutShort[i]));
        out << word;
    }
    out << "};\n\nconst std::array<std::uint16_t, 1> kCp949PairsTakenWhole{";
    for (std::size_t i = 0; i < takenWhole.size(); ++i) {
        char pair[16];
        std::snprintf(pair, sizeof pair, "%s0x%04x", i ? ", " : "", takenWhole[i]);
        out << pair;
    }
    out << "};\n\n}  // namespace typoran::platform\n";
    // Closing first flushes the buffer, so the test below also catches a late write error, as well
    // as a failed open.
    out.close();
    if (!out) return Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
