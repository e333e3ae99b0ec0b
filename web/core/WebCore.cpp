#include "web/core/WebCore.h"

#include <exception>
#include <new>
#include <sstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/MakeCommand.h"
#include "making/FaceCoverage.h"
#include "making/FontFileFace.h"
#include "making/InstalledFaces.h"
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

CommandResult Failed(const std::string& message) {
    std::ostringstream err;
    CommandResult result;
    result.status = cli::Report(err, message);
    result.err = err.str();
    return result;
}

}  // namespace

CommandResult RunKvfont(const std::vector<std::string>& args) {
    try {
        RereadInstalledFonts();
        std::ostringstream out, err;
        CommandResult result;
        result.status = cli::RunCommandLine(Views(args), out, err, kVersion);
        result.out = out.str();
        result.err = err.str();
        return result;
    } catch (const std::bad_alloc&) {
        return CommandResult{cli::kExitFailure, "", "kvfont: out of memory\n"};
    } catch (...) {
        return CommandResult{cli::kExitFailure, "", "kvfont: the command failed unexpectedly\n"};
    }
}

int CharacterCount(const std::vector<std::string>& makeArgs, std::string& err) {
    auto count = Guarded([&]() -> Expected<int> {
        RereadInstalledFonts();
        auto arguments = MakeArguments(makeArgs);
        if (!arguments) return arguments.failure();
        std::ostringstream told;
        auto invocation = cli::ReadMakeInvocation(*arguments, told);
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
        RereadInstalledFonts();
        auto arguments = MakeArguments(makeArgs);
        if (!arguments) return arguments.failure();
        std::ostringstream told;
        auto invocation = cli::ReadMakeInvocation(*arguments, told);
        if (!invocation) return invocation.failure();
        auto glyphs = DrawCharacterSlice(invocation->settings.request, first, count);
        if (!glyphs) return glyphs.failure();
        return Records(*glyphs);
    });
}

CommandResult MakeFromDrawn(const std::vector<std::string>& makeArgs, std::span<const std::uint8_t> records) {
    try {
        RereadInstalledFonts();
        if (records.size() % kDrawnRecordBytes != 0)
            return Failed("the drawn records are " + std::to_string(records.size()) + " bytes, not a multiple of " +
                          std::to_string(kDrawnRecordBytes));
        auto arguments = MakeArguments(makeArgs);
        if (!arguments) return Failed(arguments.failure().message);
        const std::vector<DrawnGlyph> glyphs = Glyphs(records);
        std::ostringstream out, err;
        CommandResult result;
        if (glyphs.empty()) {
            result.status = cli::Report(err, "no drawn records were given");
        } else {
            result.status = cli::RunMakeCommand(*arguments, out, err, glyphs);
        }
        result.out = out.str();
        result.err = err.str();
        return result;
    } catch (const std::bad_alloc&) {
        return CommandResult{cli::kExitFailure, "", "kvfont: out of memory\n"};
    } catch (...) {
        return CommandResult{cli::kExitFailure, "", "kvfont: the command failed unexpectedly\n"};
    }
}

Expected<std::string> FacesOfFile(const std::string& path) {
    return Guarded([&]() -> Expected<std::string> {
        RereadInstalledFonts();
        nlohmann::ordered_json faces = nlohmann::ordered_json::array();
        for (int index = 0;; ++index) {
            auto family = AddFontFileFace(path, index);
            if (!family) {
                if (index == 0) return family.failure();
                break;  // past the last face
            }
            const int weight = FontFileFaceWeight(path, index);
            const FaceCoverage coverage = CoverageOf(*family);
            RemoveFontFileFace(path);
            faces.push_back({{"index", index},
                             {"family", *family},
                             {"families", nlohmann::ordered_json::array({*family})},
                             {"style", weight >= kBoldWeight ? "Bold" : "Regular"},
                             {"weight", weight},
                             {"hangul", coverage.syllables},
                             {"letters", coverage.lettersAndDigits ? 62 : 0}});
        }
        return faces.dump();
    });
}

}  // namespace typoran::web
