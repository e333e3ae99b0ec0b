// kvfont basic: the basic font file, which is the base image unchanged.

#include <array>

#include "cli/Commands.h"
#include "fontimage/BaseFontImage.h"
#include "fontimage/FontFileName.h"
#include "making/FontFileWriter.h"

namespace typoran::cli {

namespace {

// The -C that RunBasic reads must be listed here, since Run hands this list to ParseArguments.
constexpr std::array kOptions{OptionId::Help, OptionId::Directory};

// Operands and directory are checked before anything is written, and the path goes to out only
// once the write has succeeded, so a failed run prints no path there.
int RunBasic(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    if (!arguments.operands.empty())
        return Report(err, "basic takes no operands, but was given '" + arguments.operands.front() + "'");
    // Without -C this is ".", so the printed path begins with "./" rather than being a bare file
    // name.
    auto directory = ReadOutputDirectory(arguments);
    if (!directory) return Report(err, directory.failure());
    const std::filesystem::path path = *directory / BasicFontFileName();
    if (auto written = WriteFontFile(path, BaseFontImage()); !written) return Report(err, written.failure());
    out << path.string() << '\n';
    return kExitSuccess;
}

}  // namespace

// The command table in Commands.cpp holds this object's address.
const Command kBasicCommand{
    .name = "basic",
    .synopsis = "[-C DIR]",
    .summary = "write the basic font file",
    .description =
        "Writes the basic font file \"KVFONT(기본폰트).FNT\", the base image built into kvfont,\n"
        "into DIR or the current directory, replacing a file of that name, and prints\n"
        "the path written.\n",
    .options = kOptions,
    .run = RunBasic,
};

}  // namespace typoran::cli
