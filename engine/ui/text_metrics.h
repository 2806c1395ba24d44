#pragma once
// How big a string is drawn, in pixels. The window's font library plugs its
// measure in when it opens; without one (headless runs) a rough estimate of
// the default font stands in, so layout code runs everywhere.
#include <functional>
#include <string>

#include "engine/core/math.h"

namespace k9 {

// Width and height of the text as one line at a pixel size.
using TextMeasureFn = std::function<Vec2(const std::string& text, int pixelSize, bool bold)>;

// Installs the measure; an empty function goes back to the estimate.
void SetTextMeasure(TextMeasureFn fn);
bool HasTextMeasure();

Vec2 MeasureTextLine(const std::string& text, int pixelSize, bool bold);
// The block the text fills when broken at spaces to fit wrapWidth (0: only at
// newlines), as the renderer breaks it: the widest line by the lines' total height.
Vec2 MeasureTextBlock(const std::string& text, int pixelSize, bool bold, float wrapWidth);
// The largest pixel size up to `pixelSize` at which the text fits `box` on one
// line; at least 1.
int FitTextPixels(const std::string& text, int pixelSize, bool bold, Vec2 box);

}  // namespace k9
