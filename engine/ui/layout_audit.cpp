/*
 * Turns the UI draw list into a flat list of buttons and texts with screen rectangles, then tests
 * that list for layout faults. AuditLayout collects the pieces, checks each by itself against the
 * screen, the strips to keep clear and its own button, and then against the pieces after it. Pairs
 * related by ancestry or ownership are excused, since they are meant to overlap. Nothing is kept
 * between calls, so an answer holds for the draw list and screen size of that moment.
 */
#include "engine/ui/layout_audit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_metrics.h"
#include "engine/ui/ui_draw_list.h"

namespace k9 {

namespace {

// Where the renderer puts a text's block inside its rectangle.
Rect InkRect(const UiDrawItem& item) {
    // A size under half a pixel would round to 0, so 1 is the least that is measured.
    const int px = std::max(1, int(std::lround(item.fontPixels)));
    const Rect& r = item.drawRect;
    const Vec2 block = MeasureTextBlock(item.text, px, item.bold, std::floor(r.width));
    // Needs the alignment values to run in rows of three from the upper left: 5 gives h = 2 * 0.5
    // = 1 (right) and v = 1 - 1 * 0.5 = 0.5 (middle).
    const int a = int(item.alignment);
    const float h = float(a % 3) * 0.5f;         // left, centre, right
    const float v = 1.0f - float(a / 3) * 0.5f;  // upper, middle, lower
    // The spare room is split by h and v, and v is 1 for upper because y grows upward. Text too
    // big for its rectangle has negative room and sticks out: 120 pixels centred in 100 start at
    // r.x - 10.
    return {r.x + (r.width - block.x) * h, r.y + (r.height - block.y) * v, block.x, block.y};
}

// Starts at the object itself, so a text on the button's own object counts as its caption. A
// disabled button is passed over and the search goes on upward.
GameObject* OwningButton(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled()) return g;
    return nullptr;
}

// An object counts as its own ancestor, so two pieces of the same object are not compared either.
bool IsAncestor(const GameObject* a, const GameObject* b) {
    for (const GameObject* g = b; g; g = g->parent())
        if (g == a) return true;
    return false;
}

bool CoversScreen(const Rect& r) {
    return r.x <= 0.5f && r.y <= 0.5f && r.xMax() >= float(Screen::width()) - 0.5f &&
           r.yMax() >= float(Screen::height()) - 0.5f;
}

Rect Intersection(const Rect& a, const Rect& b) {
    // Raising hi to at least lo gives rectangles that lie apart a size of zero instead of a
    // negative one.
    Vec2 lo = glm::max(a.min(), b.min()), hi = glm::min(a.max(), b.max());
    return Rect::MinMax(lo, glm::max(lo, hi));
}

bool Overlap(const Rect& a, const Rect& b, float slack) {
    Rect i = Intersection(a, b);
    // Both directions must exceed the slack: with 1, a shared strip of 1 by 200 pixels is
    // forgiven.
    return i.width > slack && i.height > slack;
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMax() <= outer.yMax() + slack;
}

std::string Describe(const LayoutPiece& p) {
    const Rect& r = p.rect;
    return fmt::format("{} '{}' at ({:.0f},{:.0f} {:.0f}x{:.0f})",
                       p.kind == LayoutPiece::Kind::Button ? "button" : "text", p.label, r.x, r.y, r.width, r.height);
}

}  // namespace

std::vector<LayoutPiece> CollectLayoutPieces() {
    std::vector<LayoutPiece> pieces;
    for (const UiCanvasDraw& canvas : CollectUiDrawList())
        for (const UiDrawItem& item : canvas.items) {
            // A full-screen picture (a backdrop, a dialog's shade, a loading screen) hides all before it.
            if (item.kind == UiDrawKind::Image && !item.isButton && item.color.a >= 0.3f &&
                CoversScreen(item.drawRect)) {
                // Relies on the list running back to front. Pieces from canvases earlier in the
                // list go too, because all canvases share this one vector.
                pieces.clear();
                continue;
            }
            // Other images give no piece, so a text lying over a plain picture is no fault.
            if (item.kind == UiDrawKind::Image && item.isButton)
                pieces.push_back({LayoutPiece::Kind::Button, item.object, item.screenRect, nullptr, item.object->name});
            else if (item.kind == UiDrawKind::Text)
                pieces.push_back(
                    {LayoutPiece::Kind::Text, item.object, InkRect(item), OwningButton(item.object), item.text});
        }
    return pieces;
}

std::vector<std::string> AuditLayout(const LayoutAuditOptions& options) {
    std::vector<std::string> faults;
    const std::vector<LayoutPiece> pieces = CollectLayoutPieces();
    const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
    for (size_t i = 0; i < pieces.size(); ++i) {
        const LayoutPiece& p = pieces[i];
        if (!Inside(p.rect, screen, options.slack)) faults.push_back(Describe(p) + " leaves the screen");
        for (const Rect& strip : options.keepClear)
            if (Overlap(p.rect, strip, options.slack)) faults.push_back(Describe(p) + " lies under the banner strip");
        if (p.owner) {
            Rect face = p.owner->GetComponent<RectTransform>() ? p.owner->GetComponent<RectTransform>()->GetScreenRect()
                                                               : p.rect;
            const float pad = options.captionPadding;
            Rect inner{face.x + pad, face.y + pad, face.width - 2 * pad, face.height - 2 * pad};
            // Slack loosens the padding: with the defaults of 4 and 1, a caption may come within 3
            // pixels of the edge.
            if (!Inside(p.rect, inner, options.slack))
                faults.push_back(Describe(p) + " touches the edge of its button '" + p.owner->name + "'");
        }
        // Starting after i reports each overlapping pair once.
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const LayoutPiece& q = pieces[j];
            if (IsAncestor(p.object, q.object) || IsAncestor(q.object, p.object)) continue;
            // A caption on its own button is meant to lie on it.
            if (p.owner == q.object || q.owner == p.object) continue;
            if (Overlap(p.rect, q.rect, options.slack)) faults.push_back(Describe(p) + " overlaps " + Describe(q));
        }
    }
    return faults;
}

}  // namespace k9
