/*
 * Picks the pixel size a label is drawn at, shrinking it to its box when asked.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_metrics.h"

namespace k9 {

float Text::DrawnPixels(float pixels, Vec2 box) const {
    if (!shrinkToFit || text.empty()) return pixels;
    if (text == fitText_ && pixels == fitPixels_ && box == fitBox_) return fitResult_;
    const int whole = std::max(1, int(std::lround(pixels)));
    const int fitted = FitTextPixels(text, whole, bold, box);
    fitText_ = text;
    fitPixels_ = pixels;
    fitBox_ = box;
    // When the rounded size fits, the unrounded one is kept: 14.4 stays 14.4.
    fitResult_ = fitted < whole ? float(fitted) : pixels;
    return fitResult_;
}

}  // namespace k9
