#include "web/core/WebCore.h"

#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/MakeCommand.h"
#include "faces/FaceCoverage.h"
#include "faces/FontFileFace.h"
#include "faces/InstalledFaces.h"
#include "making/MakeFont.h"

namespace typoran::web {

namespace {

constexpr std::string_view kVersion = TYPORAN_VERSION;

std::vector<std::string_view> Views(const std::vector<std::string>& args) {
    return std::vector<std::string_view>(args.begin(), args.end());
}

// The make command's arguments read as the command reads them.
Expected<cli::ParsedArguments> MakeArguments(const std::vector<std::string>& makeArgs) {
    const std::vector<std::string_view> views = Views(makeArgs);
    auto arguments = cli::ParseArguments(views, cli::kMakeCommand.options);
    if (!arguments) return Failure{"make: " + arguments.failure().message};
    return arguments;
}

// The make command `makeArgs` read as the command reads it, against the
// installed fonts as they are now; a bad --override image fails it.
Expected<cli::MakeInvocation> MakeInvocation(const std::vector<std::string>& makeArgs) {
    RereadInstalledFonts();
    auto arguments = MakeArguments(makeArgs);
    if (!arguments) return arguments.failure();
    std::ostringstream told;  // the bad images one by one; the failure says how many
    return cli::ReadMakeInvocation(*arguments, told);
}

// `work`'s result, or the one line of what the system could not give it.
template <typename Work>
auto Guarded(Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return Failure{"out of memory"};
    } catch (const std::system_error& error) {
        return Failure{std::string("the system refused a resource: ") + error.code().message()};
    } catch (const std::exception& error) {
        return Failure{error.what()};
    }
}

// The records of `glyphs`, one after another.
std::vector<std::uint8_t> Records(const std::vector<DrawnGlyph>& glyphs) {
    std::vector<std::uint8_t> records;
    records.reserve(glyphs.size() * kDrawnRecordBytes);
    for (const DrawnGlyph& glyph : glyphs) {
        records.insert(records.end(), glyph.cell.bytes().begin(), glyph.cell.bytes().end());
        records.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(glyph.rightmostInkColumn)));
    }
    return records;
}

std::vector<DrawnGlyph> Glyphs(std::span<const std::uint8_t> records) {
    std::vector<DrawnGlyph> glyphs(records.size() / kDrawnRecordBytes);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::span<const std::uint8_t> record = records.subspan(i * kDrawnRecordBytes, kDrawnRecordBytes);
        glyphs[i].cell = GlyphCell(record.first<kGlyphCellBytes>());
        glyphs[i].rightmostInkColumn = static_cast<std::int8_t>(record[kGlyphCellBytes]);
    }
    return glyphs;
}

// Runs `command(out, err)`, which gives an exit status, and gives what it
// printed. Never throws: what the system could not give it is status 2
// with one line.
template <typename Command>
CommandResult Printing(Command command) {
    std::ostringstream out, err;
    CommandResult result;
    try {
        result.status = command(out, err);
    } catch (const std::bad_alloc&) {
        result.status = cli::Report(err, "out of memory");
    } catch (const std::exception& error) {
        result.status = cli::Report(err, error.what());
    }
    result.out = out.str();
    result.err = err.str();
    return result;
}

}  // namespace

CommandResult RunKvfont(const std::vector<std::string>& args) {
    return Printing([&](std::ostream& out, std::ostream& err) {
        RereadInstalledFonts();
        return cli::RunCommandLine(Views(args), out, err, kVersion);
    });
}

int CharacterCount(const std::vector<std::string>& makeArgs, std::string& err) {
    auto count = Guarded([&]() -> Expected<int> {
        auto invocation = MakeInvocation(makeArgs);
        if (!invocation) return invocation.failure();
        return typoran::CharacterCount(invocation->settings.request);
    });
    if (!count) {
        err = count.failure().message;
        return -1;
    }
    return *count;
}

Expected<std::vector<std::uint8_t>> DrawCharacters(const std::vector<std::string>& makeArgs, int first, int count) {
    return Guarded([&]() -> Expected<std::vector<std::uint8_t>> {
        auto invocation = MakeInvocation(makeArgs);
        if (!invocation) return invocation.failure();
        auto glyphs = DrawCharacterSlice(invocation->settings.request, first, count);
        if (!glyphs) return glyphs.failure();
        return Records(*glyphs);
    });
}

CommandResult MakeFromDrawn(const std::vector<std::string>& makeArgs, std::span<const std::uint8_t> records) {
    return Printing([&](std::ostream& out, std::ostream& err) {
        RereadInstalledFonts();
        if (records.empty() || records.size() % kDrawnRecordBytes != 0)
            return cli::Report(err, "the drawn records are " + std::to_string(records.size()) +
                                        " bytes, not a whole number of records of " +
                                        std::to_string(kDrawnRecordBytes));
        auto arguments = MakeArguments(makeArgs);
        if (!arguments) return cli::Report(err, arguments.failure());
        return cli::RunMakeCommand(*arguments, out, err, Glyphs(records));
    });
}

Expected<std::string> FacesOfFile(const std::string& path) {
    return Guarded([&]() -> Expected<std::string> {
        RereadInstalledFonts();
        auto added = AddFontFileFace(path, 0);
        if (!added) return added.failure();
        // Taken back however the listing ends.
        const std::unique_ptr<const std::string, void (*)(const std::string*)> kept(&path, [](const std::string* file) {
            RemoveFontFileFace(*file);
        });
        nlohmann::ordered_json faces = nlohmann::ordered_json::array();
        int index = 0;
        for (const FontFileFaceInfo& face : FontFileFaces(path)) {
            const FaceCoverage coverage = CoverageOf(face.family);
            faces.push_back({{"index", index++},
                             {"family", face.family},
                             {"families", face.families},
                             {"style", face.style},
                             {"weight", face.weight},
                             {"bitmapOnly", face.bitmapOnly},
                             {"hangul", coverage.syllables},
                             {"letters", coverage.lettersAndDigits ? 62 : 0}});
        }
        return faces.dump();
    });
}

}  // namespace typoran::web
