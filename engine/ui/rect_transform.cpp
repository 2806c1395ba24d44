/*
 * Lays out UI elements from the canvas root down, turning a parent's node into its child's. A node
 * keeps the unscaled layout rectangle apart from a frame that gathers the scales and offsets of
 * the object and its ancestors. The walk over a whole canvas and the lookup of one element both go
 * through LayoutChild, so they agree. Each query works from the current anchors, sizes and scales.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_layout.h"

namespace k9 {

namespace detail {

UiNode CanvasRootNode(const Canvas& canvas) { return {canvas.rect(), UiFrame{}}; }

UiNode LayoutChild(const GameObject& child, const UiNode& parent) {
    UiNode node;
    Vec2 pivotPoint;
    if (auto* rt = child.GetComponent<RectTransform>()) {
        node.layout = rt->LayoutRect(parent.layout);
        pivotPoint = node.layout.min() + rt->pivot * node.layout.size();
    } else {
        node.layout = parent.layout;
        pivotPoint = node.layout.center();
    }
    Vec2 s(child.transform.localScale);
    node.frame.scale = parent.frame.scale * s;
    // Scaling about the pivot sends p to p * s + pivot * (1 - s); the second term is the offset.
    // With the pivot at 100 and s = 0.5 it is 50, so the pivot stays put: 100 * 0.5 + 50 = 100.
    node.frame.offset = parent.frame.Map(pivotPoint * (Vec2(1) - s));
    return node;
}

namespace {
void Visit(GameObject& go, const UiNode& parent, const Canvas& canvas,
           const std::function<void(const UiElement&)>& fn) {
    if (!go.activeInHierarchy()) return;
    UiNode node = LayoutChild(go, parent);
    // Leaving here drops everything under the element as well.
    if (node.collapsed()) return;
    Rect cr = node.canvasRect();
    fn(UiElement{&go, cr, canvas.CanvasToScreen(cr), node.frame.scale});
    for (size_t i = 0; i < go.children().size(); ++i) Visit(*go.children()[i], node, canvas, fn);
}
}  // namespace

// The canvas's own object is not passed to fn. Each element comes before its children, and
// siblings come in order.
void ForEachUiElement(const Canvas& canvas, const std::function<void(const UiElement&)>& fn) {
    GameObject* root = canvas.gameObject();
    if (!root || !root->activeInHierarchy()) return;
    UiNode rootNode = CanvasRootNode(canvas);
    for (size_t i = 0; i < root->children().size(); ++i) Visit(*root->children()[i], rootNode, canvas, fn);
}

}  // namespace detail

// The pivot keeps its value, and it is the pivot that lands at the anchor plus the position.
void RectTransform::SetAnchored(Vec2 anchor, Vec2 size, Vec2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::SetStretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // Insets (10, 20) and (30, 40) give sizeDelta (-40, -60) and position (-10, -10). In a 200x100
    // parent LayoutRect then yields 160x40 at (10, 20), which leaves 30 on the right and 40 on
    // top.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = (insetMin - insetMax) * 0.5f;
}

Rect RectTransform::LayoutRect(const Rect& parent) const {
    Vec2 aMin = parent.min() + anchorMin * parent.size();
    Vec2 aMax = parent.min() + anchorMax * parent.size();
    Vec2 size = (aMax - aMin) + sizeDelta;
    Vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec2 min = pivotPoint - pivot * size;
    return {min.x, min.y, size.x, size.y};
}

Canvas* RectTransform::canvas() const {
    // The climb does not stop at the first canvas, so the last one found, the outermost, wins.
    Canvas* found = nullptr;
    for (GameObject* g = gameObject() ? gameObject()->parent() : nullptr; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::GetCanvasRect() const {
    Canvas* root = canvas();
    // Runs from the element upward and stops short of the canvas object, whose place the root node
    // takes. It is replayed in reverse because each node needs its parent's.
    std::vector<const GameObject*> chain;
    for (const GameObject* g = gameObject(); g && (!root || g != root->gameObject()); g = g->parent())
        chain.push_back(g);
    detail::UiNode node = root ? detail::CanvasRootNode(*root)
                               : detail::UiNode{Rect{0, 0, float(Screen::width()), float(Screen::height())}, {}};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) node = detail::LayoutChild(**it, node);
    return node.canvasRect();
}

Rect RectTransform::GetScreenRect() const {
    Canvas* root = canvas();
    Rect r = GetCanvasRect();
    return root ? root->CanvasToScreen(r) : r;
}

}  // namespace k9
