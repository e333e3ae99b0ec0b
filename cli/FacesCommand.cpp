// kvfont faces: the face names the dialog offers, in its order, each with
// what it draws of the characters kvfont make converts.

#include <array>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/FaceList.h"

namespace typoran::cli {

namespace {

// EverySyllable is the option the synopsis spells --hangul. It filters the list, unlike make's
// OptionId::Hangul, which selects what to convert.
constexpr std::array kOptions{OptionId::Help, OptionId::EverySyllable};

// The listing `arguments` ask for, given to `give`.
template <typename Give>
int ListFaces(const ParsedArguments& arguments, std::ostream& err, Give give) {
    // Refused before the faces are listed, so on this path `give` is not called: RunFaces prints
    // nothing to `out` and FacesValue leaves `json` as it was.
    if (!arguments.operands.empty()) return Report(err, "faces takes no operands");
    give(ListInstalledFaces(arguments.Has(OptionId::EverySyllable)));
    return kExitSuccess;
}

// The text passes through PrintableLines because family names come from the installed fonts.
int RunFaces(const ParsedArguments& arguments, std::ostream& out, std::ostream& err) {
    return ListFaces(arguments, err,
                     [&](const std::vector<ListedFace>& faces) { out << PrintableLines(FaceListText(faces)); });
}

// Takes the same path as RunFaces, with the same refusal and filter, but hands the list over as
// JSON in `json` and writes nothing but a refusal to a stream.
int FacesValue(const ParsedArguments& arguments, std::string& json, std::ostream& err) {
    return ListFaces(arguments, err, [&](const std::vector<ListedFace>& faces) { json = FaceListJson(faces); });
}

}  // namespace

// The quoted Hangul marks in the description are the strings HangulMark builds in
// cli/FaceList.cpp; nothing checks that they agree, so change them together.
const Command kFacesCommand{
    .name = "faces",
    .synopsis = "[--hangul]",
    .summary = "list the installed font families that make can convert",
    .description =
        "Lists the installed font families the dialog offers, one a line, in its order,\n"
        "each followed by a tab and what the family draws itself of the Hangul syllables:\n"
        "\"Hangul: all 11,172\", \"Hangul: the 2,350 common only\" (of KS X 1001), \"Hangul:\n"
        "the 2,350 common, 2,479 of 11,172\", \"Hangul: 812 of 11,172\" or \"Hangul: none\";\n"
        "then a tab and \"letters and digits: yes\" when it draws all of A-Z a-z 0-9,\n"
        "else \"no\". A character the family maps to an empty glyph counts as not drawn.\n"
        "With --hangul only the families that draw all 11,172 syllables are listed,\n"
        "whatever they draw of the letters and digits. Any name listed can be passed to\n"
        "'kvfont make --face'.\n",
    .options = kOptions,
    .run = RunFaces,
    .runForValue = FacesValue,
};

}  // namespace typoran::cli
