#pragma once
// The base font image that every program carries: a complete font that is
// the whole basic font file and the start of every new one. It is linked
// into the program, so there is no loading step that could fail; it is
// read-only and lives as long as the program.

#include "fontimage/FontImage.h"

namespace typoran {

const FontImage& BaseFontImage();

}  // namespace typoran
