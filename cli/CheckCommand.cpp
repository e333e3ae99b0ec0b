// kvfont check: whether a file is a font file, and how it differs from the
// base image.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/TextCommands.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "generation/ConvertedGlyphs.h"
#include "making/CodePointRange.h"

namespace typoran::cli {

namespace {

constexpr std::array kOptions{OptionId::Help, OptionId::TextFrom, OptionId::Report};

// The description below names it.
static_assert(kFontImageBytes == 4'784'128);

// How many code points of "everything else" are named one by one.
constexpr std::size_t kListedCodePoints = 8;

// The ranges a new font replaces, and the rest: what differs in the first
// two is what a conversion is expected to change.
enum RangeKind { kHangul, kLettersAndDigits, kElsewhere, kRangeKindCount };

RangeKind KindOf(CodePoint cp) {
    if (IsHangulSyllable(cp)) return kHangul;
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= '0' && cp <= '9')) return kLettersAndDigits;
    return kElsewhere;
}

struct RangeDifferences {
    int codePoints = 0;  // in the range
    int cells = 0;       // whose cells differ
    int widths = 0;      // whose widths differ
    int differing = 0;   // whose cell or width differs
};

struct Differences {
    std::array<RangeDifferences, kRangeKindCount> ranges{};
    std::vector<CodePoint> elsewhere;  // the first kListedCodePoints that differ outside the two ranges
};

Differences Compare(const FontImage& image, const FontImage& base) {
    Differences differences;
    for (std::size_t i = 0; i < kCodePointCount; ++i) {
        const auto cp = static_cast<CodePoint>(i);
        RangeDifferences& range = differences.ranges[KindOf(cp)];
        ++range.codePoints;
        const bool cell = image.Cell(cp) != base.Cell(cp);
        const bool width = image.Width(cp) != base.Width(cp);
        range.cells += cell;
        range.widths += width;
        range.differing += cell || width;
        if ((cell || width) && KindOf(cp) == kElsewhere && differences.elsewhere.size() < kListedCodePoints)
            differences.elsewhere.push_back(cp);
    }
    return differences;
}

std::string Line(const char* name, const RangeDifferences& range) {
    char line[128];
    std::snprintf(line, sizeof line, "  %-34s %5d of %5d   %5d of %5d\n", name, range.cells, range.codePoints,
                  range.widths, range.codePoints);
    return line;
}

int RunCheck(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.Has(OptionId::TextFrom)) return RunCheckText(arguments, out, err);
    if (arguments.Has(OptionId::Report)) return Report(err, "check writes a --report only with --text-from");
    if (arguments.operands.size() != 1)
        return Report(err, arguments.operands.empty() ? "check needs a FILE" : "check takes one FILE");
    const std::string& path = arguments.operands.front();
    auto image = ReadFontImageFile(path);
    // The file is not a font file: that is check's answer, not a misuse.
    if (!image) return Report(err, image.failure(), kExitNotAFontFile);

    const Differences differences = Compare(**image, BaseFontImage());
    const auto& ranges = differences.ranges;
    out << "\"" << path << "\" is a font file (" << kFontImageBytes << " bytes).\n";
    out << "Compared with the base image:\n";
    out << "  range                              cells differing  widths differing\n";
    out << Line("Hangul syllables (U+AC00-U+D7A3)", ranges[kHangul]);
    out << Line("letters and digits (A-Z a-z 0-9)", ranges[kLettersAndDigits]);
    out << Line("everything else", ranges[kElsewhere]);
    if (!differences.elsewhere.empty()) {
        out << "  everything else differs at";
        for (CodePoint cp : differences.elsewhere) out << ' ' << CodePointName(cp);
        const std::size_t unlisted = std::size_t(ranges[kElsewhere].differing) - differences.elsewhere.size();
        if (unlisted > 0) out << " and " << unlisted << " more";
        out << '\n';
    }
    return kExitSuccess;
}

}  // namespace

const Command kCheckCommand{
    .name = "check",
    .synopsis = "FILE [--text-from PATH ... [--report FILE.json]]",
    .summary = "say whether a file is a font file and how it differs from the base image",
    .description =
        "Says whether FILE is a font file (one of exactly 4,784,128 bytes) and, when it\n"
        "is, how many glyph cells and widths differ from the base image built into\n"
        "kvfont: in the Hangul syllables, in the letters and digits, and everywhere\n"
        "else, naming the first code points that differ there.\n"
        "\n"
        "Exit status: 0 for a font file, whatever differs; 1 when FILE is not a font\n"
        "file or cannot be read, with the reason on standard error; 2 for misuse.\n"
        "\n"
        "With --text-from, checks FILE against the text the player would show from\n"
        "each PATH (a file or a folder, read recursively, symlinks followed): the\n"
        "names of folders and files, the tags of audio files (ID3v1, ID3v2, Vorbis\n"
        "comments, FLAC, MP4, WMA, APE; only the tags are read), playlists (.m3u,\n"
        ".m3u8, .pls), lyrics (.lrc) and text files (.txt). Latin-1 tag fields and\n"
        "files that are really code page 949 are decoded as such, and the files so\n"
        "decoded are named. For every character used it prints where its glyph\n"
        "comes from: converted (it differs from the base image), base (the base\n"
        "image's), blank (an empty cell where the character has ink: the player\n"
        "shows nothing) or beyond (above U+FFFF, which the player cannot hold), how\n"
        "many times it is used and the first files it is used in. --report writes\n"
        "the same, whole, as JSON. A file that cannot be read, a directory loop, a\n"
        "bad or cut-short tag or an empty audio file is told in one line and\n"
        "skipped. Exit status: 0; 1 when a used character is blank; 2 for misuse,\n"
        "when FILE is not a font file or when none of the paths can be read.\n",
    .options = kOptions,
    .run = RunCheck,
};

}  // namespace typoran::cli
