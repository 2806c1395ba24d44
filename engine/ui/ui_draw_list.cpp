/*
 * Turns each canvas into a batch of draw items in painting order. The canvas's elements are first
 * gathered into a list, then the graphics that buttons use as faces are looked up, and then each
 * visible image or text becomes an item with its final colour, rectangle and size. The focus frame
 * comes last. The whole list is rebuilt from the scene on each call.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace k9 {

namespace {

Color Tint(Color c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

}  // namespace

std::vector<UiCanvasDraw> CollectUiDrawList() {
    std::vector<UiCanvasDraw> out;
    std::vector<detail::UiElement> elements;
    std::unordered_map<const Graphic*, const Button*> faces;
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        // A canvas with nothing to show still gets a batch. The reference holds only until the
        // next canvas grows the vector.
        UiCanvasDraw& batch = out.emplace_back();
        batch.canvas = canvas;
        batch.renderMode = canvas->renderMode;
        batch.sortingOrder = canvas->sortingOrder;
        batch.planeDistance = canvas->planeDistance;
        batch.viewport = canvas->viewport();
        batch.scaleFactor = canvas->scaleFactor();

        elements.clear();
        faces.clear();
        detail::ForEachUiElement(*canvas, [&](const detail::UiElement& e) { elements.push_back(e); });
        // Faces are matched by pointer across the whole canvas, so a face need not sit on its
        // button's own object. That is why they are all gathered before the first item is made.
        for (auto& e : elements)
            for (auto& c : e.object->components())
                if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->isActiveAndEnabled())
                    if (Graphic* face = b->TargetGraphic()) faces[face] = b;

        for (auto& e : elements) {
            if (e.screenRect.empty()) continue;
            for (auto& c : e.object->components()) {
                auto* g = dynamic_cast<const Graphic*>(c.get());
                if (!g || !g->isActiveAndEnabled()) continue;
                UiDrawItem item;
                item.object = e.object;
                item.screenRect = item.drawRect = e.screenRect;
                item.color = g->color;
                if (auto it = faces.find(g); it != faces.end()) {
                    item.isButton = true;
                    item.buttonState = it->second->state();
                    item.color = Tint(item.color, it->second->colors.For(item.buttonState));
                }
                // Tested after the tint, so a button state with zero alpha hides the face too.
                if (item.color.a <= 0) continue;
                if (auto* img = dynamic_cast<const Image*>(g)) {
                    item.kind = UiDrawKind::Image;
                    item.texture = img->texture;
                    item.drawRect = img->FilledRect(e.screenRect);
                    item.uv = img->FilledUv();
                    if (item.drawRect.empty()) continue;
                } else if (auto* txt = dynamic_cast<const Text*>(g)) {
                    if (txt->text.empty()) continue;
                    item.kind = UiDrawKind::Text;
                    item.text = txt->text;
                    // Canvas units become screen pixels: size 14 at canvas factor 2 and element
                    // scale 0.5 gives 14. The absolute value keeps a flipped element's size
                    // positive.
                    item.fontPixels = txt->DrawnPixels(float(txt->fontSize) * batch.scaleFactor * std::abs(e.scale.y),
                                                       e.screenRect.size());
                    item.alignment = txt->alignment;
                    item.bold = txt->bold;
                } else {
                    // Other graphics paint nothing here, though they can still take presses.
                    continue;
                }
                batch.items.push_back(std::move(item));
            }
        }
        // Added after the canvas's own elements so that none of them covers the frame.
        if (GameObject* focus = UISystem::Focused())
            for (auto& e : elements)
                if (e.object == focus && !e.screenRect.empty()) {
                    // Four bars just outside the button, thick enough to see on a phone.
                    const float t = std::max(3.0f, 5.0f * batch.scaleFactor);
                    const Rect r = e.screenRect;
                    // The top and bottom bars reach t past both ends to close the corners. A 200
                    // by 40 button at (100, 50) with t = 5 gets a top bar at (95, 90), 210 by 5.
                    const Rect bars[4] = {{r.x - t, r.y + r.height, r.width + 2 * t, t},
                                          {r.x - t, r.y - t, r.width + 2 * t, t},
                                          {r.x - t, r.y, t, r.height},
                                          {r.x + r.width, r.y, t, r.height}};
                    for (const Rect& bar : bars) {
                        UiDrawItem item;
                        item.object = focus;
                        item.screenRect = item.drawRect = bar;
                        item.color = {1, 0.82f, 0.2f, 1};
                        item.isFocusFrame = true;
                        batch.items.push_back(std::move(item));
                    }
                    break;
                }
    }
    return out;
}

}  // namespace k9
