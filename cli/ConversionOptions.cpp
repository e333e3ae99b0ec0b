/*
 * Turns the parsed options that choose a face and its rendering into one MakeRequest, stopping at
 * the first value it refuses. The face comes first, because a font file has to be added before its
 * family name and own weight can be used. Size, weight, rendering and shifts follow, and the
 * shifts of single ranges come last, since they fall back on the common shift. The settings
 * returned also hold the added font file, so they must live as long as anything draws with the
 * request.
 */
#include "cli/ConversionOptions.h"

#include "faces/FontFileFace.h"
#include "fontimage/GlyphCell.h"
#include "generation/ConvertedGlyphs.h"
#include "generation/GlyphStyle.h"
#include "making/RenderingChoiceNames.h"
#include "platform/kernel/CodePage.h"

namespace typoran::cli {

namespace {

// An option not given yields `byDefault` as it is, without a range check; one that is given must
// lie within kMaxShift either way.
Expected<int> ReadShift(const ParsedArguments& arguments, OptionId id, int byDefault, std::string_view what) {
    const std::string* given = arguments.Value(id);
    return given != nullptr ? ParseWholeNumber(*given, -kMaxShift, kMaxShift, what) : Expected<int>(byDefault);
}

// "U+XXXX-U+YYYY:DX,DY" (or "U+XXXX:DX,DY"), each shift from -8 to 8.
Expected<RangeShift> ParseRangeShift(const std::string& text) {
    const Failure refused{"--range-shift takes U+XXXX-U+YYYY:DX,DY with DX and DY from " + std::to_string(-kMaxShift) +
                          " to " + std::to_string(kMaxShift) + ", not '" + text + "'"};
    const std::size_t colon = text.find(':');
    // The comma is looked for after the colon only. In "U+AC00-U+D7A3:1,-2" the colon is at 13 and
    // the comma at 15, so DX is "1" and DY is "-2".
    const std::size_t comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos) return refused;
    auto range = ParseCodePointRange(std::string_view(text).substr(0, colon));
    if (!range) return Failure{"--range-shift '" + text + "': " + range.failure().message};
    // The empty option name does no harm to the message: a failure of either number is dropped and
    // `refused`, which quotes the whole argument, is returned.
    const auto dx = ParseWholeNumber(text.substr(colon + 1, comma - colon - 1), -kMaxShift, kMaxShift, "");
    const auto dy = ParseWholeNumber(text.substr(comma + 1), -kMaxShift, kMaxShift, "");
    if (!dx || !dy) return refused;
    return RangeShift{*range, POINT{*dx, *dy}};
}

// The shifts of their own of --hangul-shift-x/-y, --ascii-shift-x/-y (each
// axis not given taking `shift`'s) and then every --range-shift in order.
Expected<std::vector<RangeShift>> ReadRangeShifts(const ParsedArguments& arguments, POINT shift) {
    std::vector<RangeShift> shifts;
    const struct {
        OptionId x, y;
        std::string_view xName, yName;
        std::vector<CodePointRange> ranges;
    } kinds[] = {
        {OptionId::HangulShiftX,
         OptionId::HangulShiftY,
         "--hangul-shift-x",
         "--hangul-shift-y",
         {{kFirstHangulSyllable, kFirstHangulSyllable + kHangulSyllableCount - 1}}},
        {OptionId::AsciiShiftX,
         OptionId::AsciiShiftY,
         "--ascii-shift-x",
         "--ascii-shift-y",
         {{'0', '9'}, {'A', 'Z'}, {'a', 'z'}}},
    };
    for (const auto& kind : kinds) {
        // With neither axis given no entry is added, and these characters get none of their own
        // from this option pair.
        if (!arguments.Has(kind.x) && !arguments.Has(kind.y)) continue;
        // An axis left out takes the common shift: --hangul-shift-x 2 with a common shift of 1,3
        // gives 2,3.
        const auto x = ReadShift(arguments, kind.x, shift.x, kind.xName);
        if (!x) return x.failure();
        const auto y = ReadShift(arguments, kind.y, shift.y, kind.yName);
        if (!y) return y.failure();
        // One entry for each range, so the ASCII options add three, for the digits, the capitals
        // and the small letters, all with the same shift.
        for (const CodePointRange& range : kind.ranges) shifts.push_back({range, POINT{*x, *y}});
    }
    for (const std::string& text : arguments.Values(OptionId::RangeShift)) {
        auto given = ParseRangeShift(text);
        if (!given) return given.failure();
        shifts.push_back(*given);
    }
    return shifts;
}

}  // namespace

Expected<ConversionSettings> ReadConversionOptions(const ParsedArguments& arguments, std::string_view command) {
    ConversionSettings settings;
    const std::string* face = arguments.Value(OptionId::Face);
    const std::string* fontFile = arguments.Value(OptionId::FontFile);
    if (face != nullptr && fontFile != nullptr)
        return Failure{std::string(command) + " takes --face NAME or --font-file PATH, not both"};
    // Refused rather than ignored, since an index means nothing for an installed family.
    if (arguments.Has(OptionId::FaceIndex) && fontFile == nullptr)
        return Failure{"--face-index chooses a face of --font-file PATH"};
    std::string family;
    int faceIndex = 0;
    if (fontFile != nullptr) {
        if (fontFile->empty()) return Failure{"--font-file needs a file name"};
        const auto index = ParseWholeNumber(arguments.ValueOrDefault(OptionId::FaceIndex), 0, 0xFFFF, "--face-index");
        if (!index) return index.failure();
        faceIndex = *index;
        auto added = AddFontFileFace(*fontFile, faceIndex);
        if (!added) return added.failure();
        // From here on the file's face is used by its family name, just as an installed one is.
        family = *added;
        settings.fontFile = *fontFile;
        // A shared_ptr to null still runs its deleter, so the face is removed when the last copy
        // of the settings goes, and also when a later check here returns a failure. It is set only
        // after the add succeeded, so a failed add is never undone. The path is copied, as the
        // deleter may run after `arguments` is gone. A copy of the request alone does not keep the
        // face.
        settings.fontFileAdded =
            std::shared_ptr<const void>(nullptr, [path = *fontFile](const void*) { RemoveFontFileFace(path); });
    } else {
        if (face == nullptr || face->empty())
            return Failure{std::string(command) +
                           " needs --face NAME or --font-file PATH; 'kvfont faces' lists the faces"};
        family = *face;
    }
    // The request carries the name twice: in UTF-8 as `face` and in code page 949 as `faceName`. A
    // name that the code page cannot express is refused here, before anything is drawn.
    const auto faceName = platform::Utf8ToCp949(family);
    if (!faceName) return Failure{"the face name '" + family + "' cannot be written in code page 949"};
    MakeRequest& request = settings.request;
    request.face = family;
    request.faceName = *faceName;

    const auto size =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::Size), kMinCellHeight, kMaxCellHeight, "--size");
    if (!size) return size.failure();
    request.cellHeight = *size;

    // A font file is drawn at its own weight unless told: a regular-only
    // file emboldened would double its ink. An installed family is drawn
    // bold, as the dialog draws it.
    if (fontFile != nullptr && !arguments.Has(OptionId::Weight)) {
        request.weight = FontFileFaceWeight(*fontFile, faceIndex);
    } else {
        // Also reached for a font file when --weight is given, so an explicit choice overrides the
        // file's own weight.
        const std::string weight = arguments.ValueOrDefault(OptionId::Weight);
        if (weight != "normal" && weight != "bold")
            return Failure{"--weight takes normal or bold, not '" + weight + "'"};
        request.weight = weight == "bold" ? kBoldWeight : kNormalWeight;
    }

    ConversionRendering& rendering = request.rendering;
    const std::string hinting = arguments.ValueOrDefault(OptionId::Hinting);
    const auto hintingNamed = HintingNamed(hinting);
    if (!hintingNamed) return Failure{"--hinting takes native, auto, light or none, not '" + hinting + "'"};
    rendering.hinting = *hintingNamed;
    // Without the option the threshold keeps its initial value. 0 is refused because compare uses
    // it for a monochrome row without a threshold.
    if (const std::string* threshold = arguments.Value(OptionId::Threshold)) {
        const auto value = ParseWholeNumber(*threshold, 1, 255, "--threshold");
        if (!value) return value.failure();
        rendering.threshold = *value;
    }
    rendering.embeddedBitmaps = !arguments.Has(OptionId::NoEmbeddedBitmaps);
    // The legible rendering is the default; --plain and --as-dialog draw as
    // the rendering options alone say, as the dialog draws.
    if (arguments.Has(OptionId::Legible) && arguments.Has(OptionId::Plain))
        return Failure{"--legible and --plain ask for opposite renderings: give one"};
    // --legible wins even beside --as-dialog; without it, either --plain or --as-dialog turns the
    // legible rendering off. With none of the three it is on.
    rendering.legible =
        arguments.Has(OptionId::Legible) || (!arguments.Has(OptionId::Plain) && !arguments.Has(OptionId::AsDialog));
    if (const std::string* pixelSize = arguments.Value(OptionId::PixelSize)) {
        const auto value = ParseWholeNumber(*pixelSize, kMinPixelSize, kMaxPixelSize, "--pixel-size");
        if (!value) return value.failure();
        rendering.pixelSize = *value;
    }

    const auto shiftX =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftX), -kMaxShift, kMaxShift, "--shift-x");
    if (!shiftX) return shiftX.failure();
    const auto shiftY =
        ParseWholeNumber(arguments.ValueOrDefault(OptionId::ShiftY), -kMaxShift, kMaxShift, "--shift-y");
    if (!shiftY) return shiftY.failure();
    request.shift = POINT{*shiftX, *shiftY};
    // The legible rendering judges each glyph by what its 24 x 24 cell keeps.
    if (rendering.legible) rendering.kept = KeptPart::OfShift(*shiftX, *shiftY, kGlyphSize);
    // Must follow the assignment of request.shift, which supplies any axis that the Hangul and
    // ASCII options leave out.
    auto rangeShifts = ReadRangeShifts(arguments, request.shift);
    if (!rangeShifts) return rangeShifts.failure();
    request.rangeShifts = std::move(*rangeShifts);
    return settings;
}

}  // namespace typoran::cli
