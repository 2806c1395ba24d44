#pragma once
// Layout shared by the rectangle queries, the UI system and the draw list.
#include <functional>

#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace k9 {

class Canvas;
class GameObject;

namespace detail {

// Maps an element's own units to canvas units: canvas = offset + scale * p.
struct UiFrame {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};
    Vec2 Map(Vec2 p) const { return offset + scale * p; }
    Rect Map(const Rect& r) const {
        Vec2 a = Map(r.min()), b = Map(r.max());
        return Rect::MinMax(glm::min(a, b), glm::max(a, b));
    }
};

struct UiNode {
    Rect layout;  // in the parent's units
    UiFrame frame;
    Rect canvasRect() const { return frame.Map(layout); }
    bool collapsed() const { return frame.scale.x == 0 || frame.scale.y == 0; }
};

UiNode CanvasRootNode(const Canvas& canvas);
UiNode LayoutChild(const GameObject& child, const UiNode& parent);

struct UiElement {
    GameObject* object;
    Rect canvasRect;
    Rect screenRect;
    Vec2 scale;  // accumulated localScale
};

// Visits the active objects under a canvas (not the canvas object itself), parents
// before children, in sibling order: the order they are drawn in. Collapsed
// (zero-scaled) subtrees are skipped whole.
void ForEachUiElement(const Canvas& canvas, const std::function<void(const UiElement&)>& fn);

}  // namespace detail
}  // namespace k9
