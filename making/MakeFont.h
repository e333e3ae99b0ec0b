#pragma once
// The font-making core: a request in, a font image and its report out. One
// conversion for every front end: the characters are drawn (by workers, or
// on the dialog's window), placed into a copy of the starting image by the
// widths and missing-character rules, and the overrides go on top.

#include <memory>

#include "fontimage/FontImage.h"
#include "io/Failure.h"
#include "making/MakeReport.h"
#include "making/MakeRequest.h"

namespace typoran {

struct MadeFont {
    std::unique_ptr<FontImage> image;  // the finished font
    MakeReport report;                 // all but `written`, which the writer knows
    // The workers that drew, and those the run asked for: fewer drew only
    // when the system refused threads or the memory they draw with.
    int workers = 1;
    int workersAsked = 1;
};

// Makes the font `request` asks for. Fails, with one line for a person,
// when the face is refused (MakeRequest::checkFace) or the run was
// cancelled; bad values in the request are the front end's to refuse
// before. An exception thrown while drawing (std::bad_alloc) goes on to the
// caller once every worker has stopped.
Expected<MadeFont> MakeFont(const MakeRequest& request, const MakeHooks& hooks = {});

// The number of characters `request` draws.
int CharacterCount(const MakeRequest& request);

// Draws the characters [first, first + count) of `request`, in its drawing
// order, on the calling thread alone, as MakeFont would draw them: slices
// drawn apart (by other processes) and concatenated are MakeHooks::drawn.
// Fails, with one line for a person, for a slice past the characters. An
// exception thrown while drawing (std::bad_alloc) goes to the caller.
Expected<std::vector<DrawnGlyph>> DrawCharacterSlice(const MakeRequest& request, int first, int count);

}  // namespace typoran
