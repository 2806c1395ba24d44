#pragma once
// Small UI builders shared by the ad views: rectangles, labels and buttons in
// canvas units.
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace k9 {
class GameObject;
}

namespace Orvex::ui {

// A child rectangle anchored at `anchor` of its parent, its pivot at the same point.
k9::GameObject* Rect(k9::GameObject* parent, const std::string& name, k9::Vec2 anchor, k9::Vec2 size,
                     k9::Vec2 position = {0, 0});
// A child that fills its parent, inset by the margins.
k9::GameObject* Fill(k9::GameObject* parent, const std::string& name, k9::Vec2 insetMin = {0, 0},
                     k9::Vec2 insetMax = {0, 0});
k9::Image* Panel(k9::GameObject* go, const k9::Color& color);
k9::Text* Label(k9::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                k9::TextAnchor alignment = k9::TextAnchor::MiddleCenter, const k9::Color& color = k9::Color::White());
k9::Button* MakeButton(k9::GameObject* parent, const std::string& name, const std::string& label, k9::Vec2 anchor,
                       k9::Vec2 size, k9::Vec2 position, std::function<void()> onClick);

}  // namespace Orvex::ui
