/*
 * Builds canvas objects in code for the ad views. Rect and Fill create a child with a
 * RectTransform, and the other builders put images, text and buttons on such children. MakeButton
 * combines them: Rect for the body, Panel for its image, then Label for the caption.
 */
#include "game/ads/views/ad_ui.h"

#include "engine/core/game_object.h"

namespace Orvex::ui {

k9::GameObject* Rect(k9::GameObject* parent, const std::string& name, k9::Vec2 anchor, k9::Vec2 size,
                     k9::Vec2 position) {
    k9::GameObject* go = parent->CreateChild(name);
    auto* rt = go->AddComponent<k9::RectTransform>();
    // Both anchors and the pivot share one point, so `size` is the real size and `position` the
    // offset from that point. Anchor {1, 1} with position {-24, -24} sets the top-right corner 24
    // units in from the parent's.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = anchor;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return go;
}

k9::GameObject* Fill(k9::GameObject* parent, const std::string& name, k9::Vec2 insetMin, k9::Vec2 insetMax) {
    k9::GameObject* go = parent->CreateChild(name);
    go->AddComponent<k9::RectTransform>()->SetStretch(insetMin, insetMax);
    return go;
}

k9::Image* Panel(k9::GameObject* go, const k9::Color& color) {
    auto* img = go->AddComponent<k9::Image>();
    img->color = color;
    return img;
}

k9::Text* Label(k9::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                k9::TextAnchor alignment, const k9::Color& color) {
    auto* t = Fill(parent, name, {8, 4}, {8, 4})->AddComponent<k9::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    return t;
}

k9::Button* MakeButton(k9::GameObject* parent, const std::string& name, const std::string& label, k9::Vec2 anchor,
                       k9::Vec2 size, k9::Vec2 position, std::function<void()> onClick) {
    k9::GameObject* go = Rect(parent, name, anchor, size, position);
    Panel(go, {0.93f, 0.93f, 0.96f, 1});
    auto* b = go->AddComponent<k9::Button>();
    // An empty `onClick` adds no listener, so the button is still drawn but a press calls nothing.
    if (onClick) b->onClick.AddListener(std::move(onClick));
    Label(go, "Text", label, 18, k9::TextAnchor::MiddleCenter, {0.1f, 0.1f, 0.15f, 1});
    return b;
}

}  // namespace Orvex::ui
