#pragma once
// A text label drawn inside its rectangle.
#include <string>

#include "engine/ui/graphic.h"

namespace k9 {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels never swallow a press meant for what lies under them

    std::string text;  // UTF-8
    int fontSize = 14;  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
};

}  // namespace k9
