/*
 * Builds the interface out of a few nested helpers, each returning the piece a caller is likely to
 * adjust. Rect makes an anchored object on the UI layer; Panel and Label add an image or a text to
 * it, and TextButton and Dialog are put together from those. Sizes and positions are in units of
 * the reference canvas set up by CanvasRoot, so a tree of these pieces belongs under such a root.
 * The star is the exception: a texture drawn pixel by pixel.
 */
#include "game/scenes/prefabs_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/layers.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace game::prefabs {

using k9::GameObject;
using k9::Vec2;

// The face must stay white because the button's state colour tints it. Scaled channels stop at 1
// and alpha is left alone: a blue of 0.86 becomes 0.946 when highlighted and about 0.67 when
// pressed.
void PaintButton(k9::Button& button, k9::Image& face, k9::Color color) {
    auto scaled = [&](float f) {
        return k9::Color{std::min(1.0f, color.r * f), std::min(1.0f, color.g * f), std::min(1.0f, color.b * f),
                         color.a};
    };
    face.color = k9::Color::White();
    button.targetGraphic = &face;
    button.colors.normal = color;
    button.colors.highlighted = scaled(1.1f);
    button.colors.pressed = scaled(0.78f);
    button.colors.disabled = kDisabledButton;
}

GameObject* CanvasRoot(k9::Scene& scene, std::string name, int sortingOrder) {
    GameObject* go = scene.CreateObject(std::move(name));
    go->layer = k9::layers::kUI;
    auto* canvas = go->AddComponent<k9::Canvas>();
    canvas->referenceResolution = kReference;
    canvas->sortingOrder = sortingOrder;
    return go;
}

GameObject* Rect(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->layer = k9::layers::kUI;
    go->AddComponent<k9::RectTransform>()->SetAnchored(anchor, size, position);
    return go;
}

k9::Image* Panel(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position, k9::Color color) {
    auto* image = Rect(parent, std::move(name), anchor, size, position)->AddComponent<k9::Image>();
    image->color = color;
    return image;
}

// Stretches over its parent instead of taking a size, so it covers the screen when the parent is
// the canvas or is itself stretched.
k9::Image* Shade(GameObject* parent, std::string name, k9::Color color) {
    GameObject* go = parent->CreateChild(std::move(name));
    go->layer = k9::layers::kUI;
    go->AddComponent<k9::RectTransform>()->SetStretch();
    auto* image = go->AddComponent<k9::Image>();
    image->color = color;
    return image;
}

// The text starts in the palette's white; a caller wanting another colour sets it on the returned
// label.
k9::Text* Label(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position, std::string text,
                int fontSize, k9::TextAnchor alignment, bool bold) {
    auto* label = Rect(parent, std::move(name), anchor, size, position)->AddComponent<k9::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->bold = bold;
    label->color = Palette2D::kText;
    return label;
}

// Image and button share one object, and the caption is a child as large as the button, so it
// stays centred on it.
k9::Button* TextButton(GameObject* parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position, std::string caption,
                       k9::Color color, std::function<void()> action) {
    GameObject* go = Rect(parent, std::move(name), anchor, size, position);
    auto* face = go->AddComponent<k9::Image>();
    auto* button = go->AddComponent<k9::Button>();
    PaintButton(*button, *face, color);
    button->onClick.AddListener(std::move(action));
    // The font follows the height: a button 96 high gets int(38.4), that is 38. Long captions are
    // not shrunk to fit the width.
    Label(go, "Text", {0.5f, 0.5f}, size, {0, 0}, std::move(caption), int(size.y * 0.4f), k9::TextAnchor::MiddleCenter,
          true);
    return button;
}

k9::TexturePtr StarTexture(k9::Color color) {
    constexpr int kSize = 64;
    auto tex = std::make_shared<k9::Texture2D>(kSize, kSize, "Star");
    tex->Fill(k9::Color::Clear());
    // Ten corners alternating between the outer and the inner radius, first point up.
    Vec2 corners[10];
    // Corners are 36 degrees apart, starting at 90. The outer radius is 64 * 0.48 = 30.72 pixels,
    // which leaves a small clear margin, and the inner one is 0.4 of that, about 12.3.
    for (int i = 0; i < 10; ++i) {
        float angle = 1.5707963f + float(i) * 3.14159265f / 5.0f;
        float r = (i % 2 ? 0.4f : 1.0f) * kSize * 0.48f;
        corners[i] = {kSize * 0.5f + r * std::cos(angle), kSize * 0.5f + r * std::sin(angle)};
    }
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Tests the middle of the pixel, not its corner, so the star is not shifted by half a
            // pixel.
            Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            bool inside = false;
            // Counts the edges crossed by a ray running to the right; an odd count means inside.
            // Starting j at 9 pairs the last corner with the first and closes the outline.
            for (int i = 0, j = 9; i < 10; j = i++) {
                const Vec2 &a = corners[i], &b = corners[j];
                // The first test passes just edges with one end above the point and one not, so a
                // level edge never reaches the division by b.y - a.y.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            if (inside) tex->SetPixel(x, y, color);
        }
    tex->Apply();
    return tex;
}

// Children are added from back to front: shade, frame, panel, title. The frame is 12 larger than
// the panel, which shows as an edge of 6 on each side. The dialog comes back inactive, and the
// caller adds its content and activates it.
GameObject* Dialog(GameObject* parent, std::string name, Vec2 size, std::string title, k9::Color titleColor,
                   int titleSize) {
    constexpr Vec2 kMiddle{0.5f, 0.5f};
    GameObject* root = Rect(parent, std::move(name), kMiddle, kReference);
    // Replaces the fixed reference size just given, so the shade inside also fills screens of
    // another shape.
    root->GetComponent<k9::RectTransform>()->SetStretch();
    Shade(root, "Shade");
    Panel(root, "Frame", kMiddle, size + Vec2(12, 12), {0, 0}, Palette2D::kPanelEdge)->raycastTarget = false;
    Panel(root, "Panel", kMiddle, size, {0, 0}, Palette2D::kPanel);
    // The title hangs from the top edge: with a height of 400 and a title size of 52 its middle is
    // at 200 - 64 = 136.
    auto* heading = Label(root, "Title", kMiddle, {size.x - 60, 80}, {0, size.y * 0.5f - (titleSize + 12)},
                          std::move(title), titleSize, k9::TextAnchor::MiddleCenter, true);
    heading->color = titleColor;
    root->SetActive(false);
    return root;
}

}  // namespace game::prefabs
