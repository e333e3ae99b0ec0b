#pragma once
// The widths rules that look at every converted glyph at once: one width
// for all of them (--widths fixed) and one for the ten digits
// (--digits-equal).

#include <vector>

#include "fontimage/FontImage.h"
#include "making/MakeReport.h"
#include "making/MakeRequest.h"

namespace typoran {

// Applies WidthsRule::Fixed and MakeRequest::digitsEqual to `image`, where
// `converted` were just placed (those in report.keptFromBase kept the
// starting glyph and are left alone), and records the widths chosen in
// `report`. Nothing for a request that asks for neither.
void ApplyWidthRules(const MakeRequest& request, const std::vector<CodePoint>& converted, MakeReport& report,
                     FontImage& image);

}  // namespace typoran
