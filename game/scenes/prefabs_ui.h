#pragma once
// UI pieces of the gameplay scene, laid out on the 1280x720 reference canvas:
// panels, labels and buttons big enough for a thumb.
#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

namespace k9 {
class Button;
class Image;
}  // namespace k9

namespace game::prefabs {

inline constexpr k9::Vec2 kReference{1280, 720};
// The smallest button a thumb hits reliably on a phone at this reference size.
inline constexpr float kThumb = 96;

struct Palette2D {
    static constexpr k9::Color kDim{0, 0, 0, 0.6f};
    static constexpr k9::Color kPanel{0.1f, 0.14f, 0.24f, 0.96f};
    static constexpr k9::Color kPanelEdge{0.95f, 0.76f, 0.2f, 1};
    static constexpr k9::Color kButton{0.16f, 0.46f, 0.86f, 1};
    static constexpr k9::Color kGoButton{0.2f, 0.66f, 0.3f, 1};
    static constexpr k9::Color kBackButton{0.75f, 0.26f, 0.22f, 1};
    static constexpr k9::Color kText{1, 1, 1, 1};
    static constexpr k9::Color kGold{1, 0.82f, 0.2f, 1};
};

// State colours for a button face of `color`: the face image is white and the button tints it, so a
// button that cannot be pressed shows grey instead of a dimmer shade of its colour.
void PaintButton(k9::Button& button, k9::Image& face, k9::Color color);
inline constexpr k9::Color kDisabledButton{0.38f, 0.4f, 0.44f, 1};

k9::GameObject* CanvasRoot(k9::Scene& scene, std::string name, int sortingOrder);
// A rectangle anchored at a point of its parent, `size` big, moved by `position`.
k9::GameObject* Rect(k9::GameObject* parent, std::string name, k9::Vec2 anchor, k9::Vec2 size,
                     k9::Vec2 position = {0, 0});
k9::Image* Panel(k9::GameObject* parent, std::string name, k9::Vec2 anchor, k9::Vec2 size, k9::Vec2 position,
                 k9::Color color);
// A full-screen shade that also keeps presses off whatever lies under it.
k9::Image* Shade(k9::GameObject* parent, std::string name, k9::Color color = Palette2D::kDim);
k9::Text* Label(k9::GameObject* parent, std::string name, k9::Vec2 anchor, k9::Vec2 size, k9::Vec2 position,
                std::string text, int fontSize, k9::TextAnchor alignment = k9::TextAnchor::MiddleCenter,
                bool bold = false);
k9::Button* TextButton(k9::GameObject* parent, std::string name, k9::Vec2 anchor, k9::Vec2 size, k9::Vec2 position,
                       std::string caption, k9::Color color, std::function<void()> action);

// A hidden modal dialog over the whole screen: a shade that takes the presses, a
// gold-edged panel of `size` in the middle and its title along the top.
k9::GameObject* Dialog(k9::GameObject* parent, std::string name, k9::Vec2 size, std::string title, k9::Color titleColor,
                       int titleSize = 52);

// A five-pointed star on a clear background, for the success dialog.
k9::TexturePtr StarTexture(k9::Color color);

}  // namespace game::prefabs
