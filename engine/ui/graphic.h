#pragma once
// A visible UI element: the base of images and texts.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace k9 {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether pointers stop here. Off for elements that only show something.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Rect GetScreenRect() const;
};

}  // namespace k9
