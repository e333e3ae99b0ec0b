#pragma once
// The options that say how a face is converted, shared by make and compare:
// the face, its size and weight, and kvfont's own rendering choices and
// shift. Left out, each gives what the dialog does.

#include <memory>
#include <string>
#include <string_view>

#include "cli/Options.h"
#include "io/Failure.h"
#include "making/MakeRequest.h"

namespace typoran::cli {

// The shift's bounds, both ways on both axes.
inline constexpr int kMaxShift = 8;
// The bounds of --pixel-size.
inline constexpr int kMinPixelSize = 8;
inline constexpr int kMaxPixelSize = 32;

struct ConversionSettings {
    // The face, its size and weight, the rendering choices and the shift;
    // one worker, the caller sets more.
    MakeRequest request;
    std::string fontFile;  // --font-file as given (UTF-8); empty for --face
    // Keeps --font-file added for this process while the settings (or a
    // copy) live; the last one to go takes it back.
    std::shared_ptr<const void> fontFileAdded;
};

// Reads --face or --font-file (one is required; the file, with
// --face-index, is added for this process and its family converted),
// --size, --weight (default bold; for --font-file, the face's own weight),
// --hinting, --threshold, --no-embedded-bitmaps,
// --pixel-size, --shift-x, --shift-y and the shifts of their own of
// --hangul-shift-x/-y, --ascii-shift-x/-y and --range-shift from
// `arguments` (those the command takes); `command` names the command in a message. The failure is one
// line that names the option and the value refused.
Expected<ConversionSettings> ReadConversionOptions(const ParsedArguments& arguments, std::string_view command);

}  // namespace typoran::cli
