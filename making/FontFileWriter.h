#pragma once
// The one writer of font files: a finished font image goes to disk through
// the durable write path (io/OutputFile.h), with the outputs that belong to
// it (a report), all put in place together only when everything is
// complete. The dialog's new and basic fonts and every font kvfont makes
// are written here.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fontimage/FontImage.h"
#include "io/Failure.h"

namespace typoran {

// An output written beside the font and put in place with it.
struct SideOutput {
    std::filesystem::path path;
    std::string bytes;
};

struct FinishedFont {
    const FontImage* image = nullptr;  // the font's bytes; must live until the writer returns
    std::vector<SideOutput> alongside;
};

// Writes the font file `path` (and the outputs `finish` gives beside it):
// the image that `finish` makes, which begins as `start` (the base image,
// or the file the font starts from). The font's output is created at once
// and `start` written and synced into it on a thread of its own while
// `finish` runs, so that a target that cannot be written fails without
// waiting for the work, and most of the writing overlaps it; afterwards
// only what differs from `start` is written. An output written straight
// through (a pipe, a device) is created only once `finish` is done, as
// opening it may wait for a reader, and gets the whole image then. Nothing
// is put in place when `finish` fails (its failure is given, before any of
// the writer's own) or when `stillWanted` (may be empty) says no once
// everything is written. `start` must live until the writer returns.
// Without `aside` (a run of one worker) the output is created and `start`
// written on the calling thread first: no thread is started.
Expected<> WriteFontFile(const std::filesystem::path& path, const FontImage& start,
                         const std::function<Expected<FinishedFont>()>& finish,
                         const std::function<bool()>& stillWanted = {}, bool aside = true);

// Writes the font file `path` with the bytes of `image` as they are (the
// basic font: the base image).
Expected<> WriteFontFile(const std::filesystem::path& path, const FontImage& image);

}  // namespace typoran
