#pragma once
// The core's entry points for the web page: kvfont's own commands run as
// functions on the files of the module's file system, and the make command
// split into shares that Web Workers draw each on an instance of its own.
// Plain C++: the bindings to JavaScript are made elsewhere, and the tests
// run these natively. Every call leaves nothing behind: a font file a call
// adds for itself is taken back at its end, and the installed fonts (the
// folders of TYPORAN_FONT_DIRS) are read again at the start of a call when
// their files changed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "io/Failure.h"

namespace typoran::web {

struct CommandResult {
    int status = 0;     // kvfont's exit status
    std::string out;    // what it printed on standard output, UTF-8 (RunKvfont)
    std::string err;    // what it printed on standard error, UTF-8
    std::string value;  // the value it gave, JSON (RunKvfontForValue, MakeFromDrawn); empty for none
};

// Runs `kvfont ARGS...` (ARGS[0] is the command: "make", "faces",
// "compare", "show", "check", "basic") as the command line does, and gives
// what it printed. Never throws; out of memory is status 2.
CommandResult RunKvfont(const std::vector<std::string>& args);

// Runs `kvfont ARGS...` for a command that gives a value ("faces", "make",
// "check", "compare"), and gives the value, the JSON the page renders, in
// place of the text it prints on a terminal; both come from one value
// (cli::Command::runForValue). Never throws; out of memory is status 2.
CommandResult RunKvfontForValue(const std::vector<std::string>& args);

// The arguments after the command's name of the request `requestJson` for
// `command` (a JSON object of choices by field name, cli/CommandRequest.h;
// a make request's "hangul" and "ascii" are ticks, cli::ReadMakeRequest),
// as kvfont's option table spells them. The failure is one line for a
// person (no such command or field, nothing to convert).
Expected<std::vector<std::string>> RequestArguments(const std::string& command, const std::string& requestJson);

// Each of `words` as a POSIX shell reads it back as one word
// (cli::ShellWord): a command line to show.
std::vector<std::string> ShellWords(const std::vector<std::string>& words);

// The make arguments of a preview of the make request `requestJson`: the
// same choices, but converting only those of `codePoints` that the whole
// make converts (with --digits-equal, all ten digits when one of them is),
// or only U+FFFF (a noncharacter, never shown) when none is, so that the
// preview is the starting file as it is; into `fontOutput`, on one worker.
// The failure is one line for a person.
Expected<std::vector<std::string>> PreviewArguments(const std::string& requestJson,
                                                    const std::vector<std::uint32_t>& codePoints,
                                                    const std::string& fontOutput);

// The number of characters the make command `makeArgs` (the arguments after
// "make") draws; -1 with one line in `err` for bad arguments.
int CharacterCount(const std::vector<std::string>& makeArgs, std::string& err);

// The bytes of one drawn character's record: the 72 bytes of its cell,
// then its rightmost ink column as a signed byte (-1 for none).
inline constexpr std::size_t kDrawnRecordBytes = 73;

// Draws the characters [first, first + count) of the make command
// `makeArgs`, in its drawing order, on the calling thread alone, as
// records of kDrawnRecordBytes each. The failure is one line for a person
// (bad arguments, a slice past the characters).
Expected<std::vector<std::uint8_t>> DrawCharacters(const std::vector<std::string>& makeArgs, int first, int count);

// Runs the make command `makeArgs` with its glyphs drawn already: the
// records of every character, in order, concatenated from DrawCharacters.
// Writes the file and the report where the arguments say and gives the
// report as its value (what --report writes): the same bytes as
// RunKvfontForValue({"make", ...}) for the same arguments. Records of the
// wrong size are status 2 with one line.
CommandResult MakeFromDrawn(const std::vector<std::string>& makeArgs, std::span<const std::uint8_t> records);

// The review of the font file `fontPath` that the make command `makeArgs`
// wrote: every converted glyph judged against its face's outline at the
// make's size and weight, as kvfont check judges it
// (making/LegibilityCheck.h), as JSON: {"judged": N, "againstBitmaps":
// false, "shiftX": x, "shiftY": y (the face's commonest shift, which
// JudgeGlyph takes), "flagged": [{"codePoint": "U+XXXX", "split": true,
// "merged": false, "lost": false, "specks": false, "faults": 3,
// "inkRatio": 0.52, "pieces": 6, "referencePieces": 1, "holes": 2,
// "referenceHoles": 6}, ...]}: the glyphs whose structure was not kept or
// that have specks, the worst first, as check orders them. The failure is
// one line for a person.
Expected<std::string> ReviewGlyphs(const std::vector<std::string>& makeArgs, const std::string& fontPath);

// One cell judged as ReviewGlyphs judges it, and its outline as the
// measure sees it.
struct JudgedGlyph {
    // One entry of "flagged" above for the cell, with "judged" (false: the
    // face has no outline with ink for it, or is bitmaps only), "kept", and
    // "outline": {"left", "top", "width", "height"}, the box of `coverage`
    // at 8 times the cell's scale from the cell's top-left corner, moved by
    // the shift the cell was matched at.
    std::string json;
    std::vector<std::uint8_t> coverage;  // width x height bytes, 0-255, rows from the top
};

// Judges the 72 bytes `cell` as the glyph of `codePoint` in the face, size
// and weight of the make command `makeArgs`, the outline laid near the
// shift (`shiftX`, `shiftY`) that ReviewGlyphs gave. The failure is one
// line for a person (bad arguments, a cell of another size).
Expected<JudgedGlyph> JudgeGlyph(const std::vector<std::string>& makeArgs, std::uint32_t codePoint,
                                 std::span<const std::uint8_t> cell, int shiftX, int shiftY);

// The faces of one font file as JSON, in face order:
// [{"index":0,"family":"NanumGothic","families":["NanumGothic","나눔고딕"],
// "style":"Regular","weight":400,"bitmapOnly":false,"hangul":11172,
// "allCommonHangul":true,"lettersAndDigits":true}]: "family" is the name
// kvfont converts it by, "families" every name it has in every language,
// "weight" 400 or 700 as kvfont draws it; what it draws with ink of the
// characters make converts as 'kvfont faces' tells it (cli/FaceList.h). A
// Failure with one line for a person (not a font, empty, ...).
Expected<std::string> FacesOfFile(const std::string& path);

}  // namespace typoran::web
