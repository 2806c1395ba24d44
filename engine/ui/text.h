#pragma once
// A text label drawn inside its rectangle.
#include <string>

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

namespace k9 {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels never swallow a press meant for what lies under them

    std::string text;   // UTF-8
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    // For one-line labels: the size comes down until the text fits its rectangle,
    // so a long caption never runs into its button's edges.
    bool shrinkToFit = false;

    // The pixel size the text is drawn at, for `pixels` (fontSize on screen) in a
    // rectangle of `box` pixels. Remembers its last answer.
    float DrawnPixels(float pixels, Vec2 box) const;

private:
    mutable std::string fitText_;
    mutable float fitPixels_ = -1, fitResult_ = 0;
    mutable Vec2 fitBox_{0, 0};
};

}  // namespace k9
