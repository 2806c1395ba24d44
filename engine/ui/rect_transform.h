#pragma once
// The rectangle of a UI element inside its parent's rectangle.
//
// The anchors are fractions of the parent's rectangle; where they coincide the
// element keeps sizeDelta as its size, where they differ it stretches with the
// parent and sizeDelta is added to the stretched size. anchoredPosition moves
// the pivot away from the anchor point the pivot selects. The object's
// transform.localScale (x, y) then scales the element and everything under it
// about the pivot; rotation and localPosition play no part in UI layout.
// An object under a canvas without a RectTransform fills its parent.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace k9 {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Anchors at one point with a fixed size.
    void SetAnchored(Vec2 anchor, Vec2 size, Vec2 position = {0, 0});
    // Fills the parent, inset by the given margins (left, bottom) and (right, top).
    void SetStretch(Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0});

    // The unscaled rectangle inside a parent rectangle, in the parent's units.
    Rect LayoutRect(const Rect& parent) const;
    // The final rectangle, in canvas reference units and in screen pixels. Without a
    // canvas above, the screen itself stands in for one.
    Rect GetCanvasRect() const;
    Rect GetScreenRect() const;
    // The root canvas this element belongs to, or null.
    Canvas* canvas() const;
};

}  // namespace k9
