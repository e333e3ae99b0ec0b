/*
 * Holds the helpers that kvfont's commands share for messages, output paths and the input font.
 * Report and PrintableLines both filter text through Printable. The path and font helpers print
 * nothing: they hand a failure back as a value, which a command can pass to Report and return as
 * its exit status.
 */
#include "cli/Commands.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "codepoints/Utf8.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontImageFile.h"
#include "io/OutputFile.h"

namespace typoran::cli {

namespace {

constexpr std::array<const Command*, 7> kCommands{&kMakeCommand, &kCompareCommand, &kBasicCommand, &kFacesCommand,
                                                  &kShowCommand, &kCheckCommand,   &kExportCommand};

}  // namespace

std::span<const Command* const> AllCommands() { return kCommands; }

std::string Printable(std::string_view text) {
    const std::string valid = ValidUtf8(text);
    std::string line;
    line.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto byte = static_cast<unsigned char>(valid[i]);
        if (byte < 0x20 || byte == 0x7F) {
            line += ' ';
        } else if (byte == 0xC2 && i + 1 < valid.size() && static_cast<unsigned char>(valid[i + 1]) < 0xA0) {
            // In valid UTF-8, C2 80 to C2 9F are the C1 controls: C2 9B is replaced here, C2 A0 is
            // kept. The second byte is skipped, or it would be left over as a stray byte.
            line += "\uFFFD";
            ++i;
        } else {
            line += valid[i];
        }
    }
    return line;
}

std::string PrintableLines(std::string_view text) {
    std::string printable;
    printable.reserve(text.size());
    std::size_t start = 0;
    // Goes one step past the end to flush the last piece, which no break follows: "a\nb" gives "a"
    // at 1 and "b" at 3.
    for (std::size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != '\n' && text[at] != '\t') continue;
        printable += Printable(text.substr(start, at - start));
        if (at < text.size()) printable += text[at];
        start = at + 1;
    }
    return printable;
}

int Report(std::ostream& err, std::string_view message, int status) {
    err << "kvfont: " << Printable(message) << '\n';
    return status;
}

Expected<std::filesystem::path> ReadOutputDirectory(const ParsedArguments& arguments) {
    const std::string* directory = arguments.Value(OptionId::Directory);
    if (directory == nullptr) return std::filesystem::path(".");
    if (directory->empty()) return Failure{"-C needs a directory name"};
    struct stat status {};
    if (::stat(directory->c_str(), &status) != 0) return FileFailure("write into", *directory, errno);
    // stat succeeded, so errno holds no reason and ENOTDIR is given instead.
    if (!S_ISDIR(status.st_mode)) return FileFailure("write into", *directory, ENOTDIR);
    return std::filesystem::path(*directory);
}

Expected<> CheckOutputBesideFontOperand(const ParsedArguments& arguments, bool base,
                                        const std::filesystem::path& output) {
    TYPORAN_TRY(OutputFile::Check(output));
    std::vector<std::filesystem::path> inputs;
    // Without `base` there must be an operand, since front() of an empty vector is undefined.
    if (!base) inputs.emplace_back(arguments.operands.front());
    return CheckDistinctFiles(inputs, std::vector<std::filesystem::path>{output});
}

Expected<const FontImage*> FontOfOperand(const ParsedArguments& arguments, bool base,
                                         std::unique_ptr<FontImage>& owned) {
    if (base) return &BaseFontImage();
    auto read = ReadFontImageFile(arguments.operands.front());
    if (!read) return read.failure();
    // The pointer returned is borrowed from `owned`, which must outlive its use; with `base`,
    // `owned` is left untouched.
    owned = std::move(*read);
    return owned.get();
}

}  // namespace typoran::cli
