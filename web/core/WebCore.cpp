/*
 * Turns arguments and JSON requests into calls of kvfont's command code and hands back text, JSON
 * or bytes, with failures as values instead of exceptions. Calls that give an exit status go
 * through Printing and those that give an Expected go through Guarded. In a split make,
 * CharacterCount gives the total, DrawCharacters gives slices as flat records, and MakeFromDrawn
 * turns the joined records back into glyphs and finishes the font. The functions hold no state of
 * their own between calls, so each parses its arguments anew; where a command is run or a make
 * invocation read, the installed fonts are reread first.
 */
#include "web/core/WebCore.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <sstream>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "cli/CommandLine.h"
#include "cli/CommandRequest.h"
#include "cli/Commands.h"
#include "cli/MakeCommand.h"
#include "codepoints/CodePointRange.h"
#include "faces/FaceCoverage.h"
#include "faces/FontFileFace.h"
#include "faces/InstalledFaces.h"
#include "fontimage/FontImageFile.h"
#include "making/LegibilityCheck.h"
#include "making/MakeFont.h"
#include "making/MakeReport.h"

namespace typoran::web {

namespace {

constexpr std::string_view kVersion = TYPORAN_VERSION;

// The views point into the strings of `args` and own nothing, so `args` must outlive them.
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
    // Comes before the arguments are read, so that the invocation is settled against the fonts
    // present now and not those of an earlier call.
    RereadInstalledFonts();
    auto arguments = MakeArguments(makeArgs);
    if (!arguments) return arguments.failure();
    std::ostringstream told;  // the bad images one by one; the failure says how many
    return cli::ReadMakeInvocation(*arguments, told);
}

// `work`'s result, or the one line of what the system could not give it.
template <typename Work>
auto Guarded(Work work) -> decltype(work()) {
    // bad_alloc and system_error both derive from std::exception, so their handlers must stand
    // before the general one or they would never be reached. Each handler returns a Failure that
    // converts to the result type of `work`, which is why `work` must return an Expected.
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
    // Each glyph takes exactly kDrawnRecordBytes: the cell's bytes and one more. Glyphs() relies
    // on this fixed stride, as nothing in the records marks where one ends.
    records.reserve(glyphs.size() * kDrawnRecordBytes);
    for (const DrawnGlyph& glyph : glyphs) {
        records.insert(records.end(), glyph.cell.bytes().begin(), glyph.cell.bytes().end());
        // Going through a signed byte keeps -1 (no ink) representable: it is stored as 255, and
        // Glyphs() casts 255 back to -1.
        records.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(glyph.rightmostInkColumn)));
    }
    return records;
}

// The inverse of Records(). The division drops a partial record at the end, so the caller checks
// first that the size is a whole multiple of kDrawnRecordBytes. For example, 146 bytes give two
// glyphs, the second read from byte 73 on.
std::vector<DrawnGlyph> Glyphs(std::span<const std::uint8_t> records) {
    std::vector<DrawnGlyph> glyphs(records.size() / kDrawnRecordBytes);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const std::span<const std::uint8_t> record = records.subspan(i * kDrawnRecordBytes, kDrawnRecordBytes);
        glyphs[i].cell = GlyphCell(record.first<kGlyphCellBytes>());
        glyphs[i].rightmostInkColumn = static_cast<std::int8_t>(record[kGlyphCellBytes]);
    }
    return glyphs;
}

// Runs `command(out, err, value)`, which gives an exit status, and gives
// what it printed and the value it gave. Never throws: what the system
// could not give it is status 2 with one line.
template <typename Command>
CommandResult Printing(Command command) {
    // Both streams live outside the try block, so text the command printed before it threw is
    // kept, and the line about the exception follows it in `err`.
    std::ostringstream out, err;
    CommandResult result;
    try {
        result.status = command(out, err, result.value);
    } catch (const std::bad_alloc&) {
        result.status = cli::Report(err, "out of memory");
    } catch (const std::exception& error) {
        result.status = cli::Report(err, error.what());
    }
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Gives the pointer that the command table itself holds, or null for an unknown name.
// RequestArguments compares that pointer with &cli::kMakeCommand, so a copy of the command would
// not do.
const cli::Command* CommandNamed(std::string_view name) {
    for (const cli::Command* command : cli::AllCommands())
        if (command->name == name) return command;
    return nullptr;
}

// The fewest --range texts that name the sorted distinct `codePoints`.
std::vector<std::string> RangeTexts(const std::vector<CodePoint>& codePoints) {
    std::vector<std::string> texts;
    // Each pass takes one run of consecutive code points, from i to j, and goes on after it.
    // U+0041, U+0042, U+0043, U+0061 give "U+0041-U+0043" and "U+0061". A duplicate would end a
    // run early, hence the need for distinct input.
    for (std::size_t i = 0; i < codePoints.size();) {
        std::size_t j = i;
        while (j + 1 < codePoints.size() && codePoints[j + 1] == codePoints[j] + 1) ++j;
        texts.push_back(codePoints[i] == codePoints[j]
                            ? CodePointName(codePoints[i])
                            : CodePointName(codePoints[i]) + "-" + CodePointName(codePoints[j]));
        i = j + 1;
    }
    return texts;
}

// The JSON of one judged glyph, as ReviewGlyphs lists it.
nlohmann::ordered_json GlyphJson(const CheckedGlyph& glyph) {
    const StructureMatch& s = glyph.structure;
    // The JSON library reads a list of pairs that each start with a string as an object, and
    // ordered_json keeps the keys in the order written here.
    return {{"codePoint", CodePointName(glyph.codePoint)},
            {"split", s.Split()},
            {"merged", s.Merged()},
            {"lost", s.Lost()},
            {"specks", s.HasSpecks()},
            {"faults", s.Faults()},
            {"inkRatio", glyph.legibility.inkRatio},
            {"pieces", s.cellPieces},
            {"referencePieces", s.outlinePieces},
            {"holes", s.cellHoles},
            {"referenceHoles", s.outlineHoles}};
}

}  // namespace

CommandResult RunKvfont(const std::vector<std::string>& args) {
    // The value parameter is left unnamed and unset: this call gives printed text alone, so
    // `value` stays empty.
    return Printing([&](std::ostream& out, std::ostream& err, std::string&) {
        RereadInstalledFonts();
        return cli::RunCommandLine(Views(args), out, err, kVersion);
    });
}

CommandResult RunKvfontForValue(const std::vector<std::string>& args) {
    return Printing([&](std::ostream&, std::ostream& err, std::string& value) {
        RereadInstalledFonts();
        return cli::RunCommandForValue(Views(args), value, err);
    });
}

Expected<std::vector<std::string>> RequestArguments(const std::string& command, const std::string& requestJson) {
    return Guarded([&]() -> Expected<std::vector<std::string>> {
        const cli::Command* found = CommandNamed(command);
        if (found == nullptr) return Failure{"unknown command '" + command + "'"};
        // A make request has a reader of its own, since its fields are not all plain options of
        // the table; the other commands share ReadRequest.
        auto arguments =
            found == &cli::kMakeCommand ? cli::ReadMakeRequest(requestJson) : cli::ReadRequest(*found, requestJson);
        if (!arguments) return arguments.failure();
        return cli::CommandLineOf(*found, *arguments);
    });
}

std::vector<std::string> ShellWords(const std::vector<std::string>& words) {
    std::vector<std::string> quoted;
    for (const std::string& word : words) quoted.push_back(cli::ShellWord(word));
    return quoted;
}

Expected<std::vector<std::string>> PreviewArguments(const std::string& requestJson,
                                                    const std::vector<std::uint32_t>& codePoints,
                                                    const std::string& fontOutput) {
    return Guarded([&]() -> Expected<std::vector<std::string>> {
        auto arguments = cli::ReadMakeRequest(requestJson);
        if (!arguments) return arguments.failure();
        std::ostringstream told;  // bad input of --chars-from, told again by the make
        auto selection = cli::ReadCodePointSelection(*arguments, told);
        if (!selection) return selection.failure();
        const auto converts = [&](std::uint32_t cp) {
            // Tested before the conversion to CodePoint, so that a number too large cannot be
            // narrowed into a code point that is converted.
            if (cp >= kCodePointCount) return false;
            return selection->InDialogRanges(CodePoint(cp)) ||
                   std::any_of(selection->ranges.begin(), selection->ranges.end(),
                               [cp](const CodePointRange& range) { return cp >= range.first && cp <= range.last; });
        };
        std::vector<CodePoint> chosen;
        for (const std::uint32_t cp : codePoints)
            if (converts(cp)) chosen.push_back(CodePoint(cp));
        // The digits' one width is the widest of all ten.
        const auto isDigit = [](CodePoint cp) { return cp >= '0' && cp <= '9'; };
        // One digit in the preview brings in the others that the whole make converts; with fewer,
        // the common width could come out narrower than in the finished font. Digits already
        // chosen are added a second time here, and the sort and unique below remove the repeats.
        if (arguments->Has(cli::OptionId::DigitsEqual) && std::any_of(chosen.begin(), chosen.end(), isDigit))
            for (CodePoint digit = '0'; digit <= '9'; ++digit)
                if (converts(digit)) chosen.push_back(digit);
        // RangeTexts needs sorted, distinct code points, while `codePoints` may come in any order
        // and with repeats. std::unique removes only neighbours that are equal, so the sort has to
        // come first.
        std::sort(chosen.begin(), chosen.end());
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        if (chosen.empty()) chosen.push_back(0xFFFF);

        // Takes out every choice of characters, which the explicit ranges below replace, and every
        // choice of output and worker count. An option left behind in either map could widen the
        // preview or write a file that was not asked for.
        for (const cli::OptionId id :
             {cli::OptionId::Hangul, cli::OptionId::Ascii, cli::OptionId::ConvertRange, cli::OptionId::CharsFrom,
              cli::OptionId::Directory, cli::OptionId::FontOutput, cli::OptionId::Report, cli::OptionId::Jobs}) {
            arguments->options.erase(id);
            arguments->repeated.erase(id);
        }
        const std::vector<std::string> ranges = RangeTexts(chosen);
        arguments->repeated[cli::OptionId::ConvertRange] = ranges;
        // The option's single value is the last of its repeated ones. `ranges` is never empty
        // here, because `chosen` holds at least U+FFFF.
        arguments->options[cli::OptionId::ConvertRange] = ranges.back();
        arguments->options[cli::OptionId::FontOutput] = fontOutput;
        // A worker's module has one thread.
        arguments->options[cli::OptionId::Jobs] = "1";
        return cli::CommandLineOf(cli::kMakeCommand, *arguments);
    });
}

int CharacterCount(const std::vector<std::string>& makeArgs, std::string& err) {
    auto count = Guarded([&]() -> Expected<int> {
        auto invocation = MakeInvocation(makeArgs);
        if (!invocation) return invocation.failure();
        return typoran::CharacterCount(invocation->settings.request);
    });
    // On success `err` is left as the caller passed it, so the count of -1 is what tells a
    // failure.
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
        // A record carries no code point: its place in the drawing order alone says which
        // character it is. Slices must therefore be joined in the order of their `first`, without
        // gaps or overlaps.
        auto glyphs = DrawCharacterSlice(invocation->settings.request, first, count);
        if (!glyphs) return glyphs.failure();
        return Records(*glyphs);
    });
}

CommandResult MakeFromDrawn(const std::vector<std::string>& makeArgs, std::span<const std::uint8_t> records) {
    return Printing([&](std::ostream&, std::ostream& err, std::string& value) {
        RereadInstalledFonts();
        // The empty case needs its own test, since 0 leaves no remainder and would pass as a whole
        // number of records.
        if (records.empty() || records.size() % kDrawnRecordBytes != 0)
            return cli::Report(err, "the drawn records are " + std::to_string(records.size()) +
                                        " bytes, not a whole number of records of " +
                                        std::to_string(kDrawnRecordBytes));
        auto arguments = MakeArguments(makeArgs);
        if (!arguments) return cli::Report(err, arguments.failure());
        const auto report = cli::MakeFontFile(*arguments, err, Glyphs(records));
        if (!report) return cli::Report(err, report.failure());
        value = ReportJson(*report);
        return cli::kExitSuccess;
    });
}

Expected<std::string> ReviewGlyphs(const std::vector<std::string>& makeArgs, const std::string& fontPath) {
    return Guarded([&]() -> Expected<std::string> {
        auto invocation = MakeInvocation(makeArgs);
        if (!invocation) return invocation.failure();
        auto image = ReadFontImageFile(fontPath);
        if (!image) return image.failure();
        const MakeRequest& request = invocation->settings.request;
        const std::vector<CodePoint> converted = request.codePoints.CodePoints();
        const LegibilityCheck check = CheckLegibilityOf(**image, StyleOf(request), converted, 1);
        // Pointers into check.glyphs, which stays unchanged until the JSON is made; sorting them
        // moves no glyph.
        std::vector<const CheckedGlyph*> flagged;
        int judged = 0;
        for (const CheckedGlyph& glyph : check.glyphs) {
            judged += glyph.judged;
            // Specks flag a glyph even when its structure was kept. A glyph that was not judged is
            // neither counted nor flagged.
            if (glyph.judged && (!glyph.structure.Kept() || glyph.structure.HasSpecks())) flagged.push_back(&glyph);
        }
        std::stable_sort(flagged.begin(), flagged.end(),
                         [](const CheckedGlyph* a, const CheckedGlyph* b) { return Badness(*a) > Badness(*b); });
        // Made an array explicitly: a default JSON value is null, and a review with nothing
        // flagged would then give null in place of [].
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const CheckedGlyph* glyph : flagged) list.push_back(GlyphJson(*glyph));
        return nlohmann::ordered_json{{"judged", judged},
                                      {"againstBitmaps", check.againstBitmaps},
                                      {"shiftX", check.commonestShift.x},
                                      {"shiftY", check.commonestShift.y},
                                      {"flagged", std::move(list)}}
            .dump();
    });
}

Expected<JudgedGlyph> JudgeGlyph(const std::vector<std::string>& makeArgs, std::uint32_t codePoint,
                                 std::span<const std::uint8_t> cell, int shiftX, int shiftY) {
    return Guarded([&]() -> Expected<JudgedGlyph> {
        // first<kGlyphCellBytes>() below requires at least that many bytes in the span, so the
        // size is settled before anything else.
        if (cell.size() != kGlyphCellBytes)
            return Failure{"a cell is " + std::to_string(kGlyphCellBytes) + " bytes, not " +
                           std::to_string(cell.size())};
        if (codePoint >= kCodePointCount) return Failure{"no cell holds " + CodePointName(CodePoint(codePoint))};
        auto invocation = MakeInvocation(makeArgs);
        if (!invocation) return invocation.failure();
        const GlyphStyle style = StyleOf(invocation->settings.request);
        const CheckedGlyph glyph =
            JudgeCell(GlyphCell(cell.first<kGlyphCellBytes>()), style, CodePoint(codePoint), {shiftX, shiftY});
        JudgedGlyph judged;
        nlohmann::ordered_json json = GlyphJson(glyph);
        json["judged"] = glyph.judged;
        json["kept"] = glyph.judged && glyph.structure.Kept();
        if (glyph.judged) {
            // Without an outline the "outline" key is absent and `coverage` stays empty, even
            // though the cell was judged.
            if (auto outline = OutlineReferenceOf(style, CodePoint(codePoint))) {
                // The shift is in cell pixels and the outline in the finer reference scale, so the
                // shift is multiplied up before it is added. At 8 times the cell's scale, a left
                // of 20 and a shift of 1 give 28.
                json["outline"] = {{"left", outline->left + glyph.structure.shift.x * kReferenceScale},
                                   {"top", outline->top + glyph.structure.shift.y * kReferenceScale},
                                   {"width", outline->width},
                                   {"height", outline->height}};
                judged.coverage = std::move(outline->coverage);
            }
        }
        judged.json = json.dump();
        return judged;
    });
}

Expected<std::string> FacesOfFile(const std::string& path) {
    return Guarded([&]() -> Expected<std::string> {
        RereadInstalledFonts();
        // Returning on failure before the guard exists means that a face that was not added is not
        // removed either.
        auto added = AddFontFileFace(path, 0);
        if (!added) return added.failure();
        // Taken back however the listing ends.
        const std::unique_ptr<const std::string, void (*)(const std::string*)> kept(&path, [](const std::string* file) {
            // The unique_ptr serves as a scope guard: this deleter frees no memory, as `path` is
            // the caller's, and only removes the face. It runs on an exception too, before Guarded
            // turns that into a Failure.
            RemoveFontFileFace(*file);
        });
        nlohmann::ordered_json faces = nlohmann::ordered_json::array();
        int index = 0;
        for (const FontFileFaceInfo& face : FontFileFaces(path)) {
            // The coverage is looked up by family name, so it has to be taken while the file's
            // faces are still added.
            const FaceCoverage coverage = CoverageOf(face.family);
            faces.push_back({{"index", index++},
                             {"family", face.family},
                             {"families", face.families},
                             {"style", face.style},
                             {"weight", face.weight},
                             {"bitmapOnly", face.bitmapOnly},
                             {"hangul", coverage.syllables},
                             {"allCommonHangul", coverage.allCommon},
                             {"lettersAndDigits", coverage.lettersAndDigits}});
        }
        return faces.dump();
    });
}

}  // namespace typoran::web
