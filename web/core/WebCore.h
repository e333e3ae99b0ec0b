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
    int status = 0;   // kvfont's exit status
    std::string out;  // what it printed on standard output, UTF-8
    std::string err;  // what it printed on standard error, UTF-8
};

// Runs `kvfont ARGS...` (ARGS[0] is the command: "make", "faces",
// "compare", "show", "check", "basic") as the command line does, and gives
// what it printed. Never throws; out of memory is status 2.
CommandResult RunKvfont(const std::vector<std::string>& args);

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
// Writes the file and the report where the arguments say and gives what
// the command printed: the same bytes as RunKvfont({"make", ...}) for the
// same arguments. Records of the wrong size are status 2 with one line.
CommandResult MakeFromDrawn(const std::vector<std::string>& makeArgs, std::span<const std::uint8_t> records);

// The faces of one font file as JSON, in face order:
// [{"index":0,"family":"NanumGothic","families":["NanumGothic","나눔고딕"],
// "style":"Regular","weight":400,"bitmapOnly":false,"hangul":11172,
// "letters":62}]: "family" is the name kvfont converts it by, "families"
// every name it has in every language, "weight" 400 or 700 as kvfont draws
// it, "hangul" the syllables it draws with ink, "letters" 62 when it draws
// every letter and digit, else 0. A Failure with one line for a person
// (not a font, empty, ...).
Expected<std::string> FacesOfFile(const std::string& path);

}  // namespace typoran::web
