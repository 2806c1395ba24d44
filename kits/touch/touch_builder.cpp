#include "kits/touch/touch_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/ui.h"

namespace k9::kits {

namespace {
GameObject* Rect(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* go = parent->CreateChild(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchored(anchor, size, pos);
    return go;
}

GameObject* Pad(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos, Color color) {
    GameObject* go = Rect(parent, name, anchor, size, pos);
    go->AddComponent<Image>()->color = color;
    return go;
}

GameObject* Root(GameObject& canvas, const char* name) {
    GameObject* root = canvas.CreateChild(name);
    root->AddComponent<RectTransform>()->SetStretch();
    return root;
}

constexpr Color kButtonColour{1, 1, 1, 0.35f};
constexpr Color kCaptionColour{1, 1, 1, 0.9f};

// A caption over a control; it takes no presses, so the hit area stays the control's own rectangle.
Text* Caption(GameObject* control, const char* text, int fontSize) {
    GameObject* go = control->CreateChild("Caption");
    go->AddComponent<RectTransform>()->SetStretch();
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->bold = true;
    label->color = kCaptionColour;
    return label;
}

// White circle (a ring when `inner` > 0, radii as fractions of the half size) on clear, soft at the edges.
TexturePtr Circle(float inner, const char* name) {
    constexpr int kSize = 128;
    auto tex = std::make_shared<Texture2D>(kSize, kSize, name);
    const float half = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float r = std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half;
            float outerEdge = std::clamp((1.0f - r) * half * 0.5f, 0.0f, 1.0f);
            float innerEdge = inner > 0 ? std::clamp((r - inner) * half * 0.5f, 0.0f, 1.0f) : 1.0f;
            tex->SetPixel(x, y, {1, 1, 1, outerEdge * innerEdge});
        }
    tex->Apply();
    return tex;
}

const TexturePtr& Ring() {
    static const TexturePtr ring = Circle(0.86f, "TouchRing");
    return ring;
}

const TexturePtr& Disc() {
    static const TexturePtr disc = Circle(0, "TouchDisc");
    return disc;
}

GameObject* CaptionedButton(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos, Color color,
                            const char* caption, int fontSize) {
    GameObject* go = Pad(parent, name, anchor, size, pos, color);
    Caption(go, caption, fontSize);
    return go;
}
}  // namespace

RidingLayout* BuildRidingLayout(GameObject& canvas) {
    GameObject* root = Root(canvas, "controls_bmx");
    auto* layout = root->AddComponent<RidingLayout>();
    // The steering arrows are drawn with "<" and ">": every font has them.
    layout->steerLeft = CaptionedButton(root, "SteerLeft", {0, 0}, {150, 150}, {110, 110}, kButtonColour, "<", 96)
                            ->AddComponent<TouchButton>();
    layout->steerRight = CaptionedButton(root, "SteerRight", {0, 0}, {150, 150}, {290, 110}, kButtonColour, ">", 96)
                             ->AddComponent<TouchButton>();
    layout->brake =
        CaptionedButton(root, "Brake", {1, 0}, {150, 150}, {-290, 110}, {1, 0.35f, 0.3f, 0.45f}, "BRAKE", 32)
            ->AddComponent<TouchButton>();
    layout->pedal =
        CaptionedButton(root, "Pedal", {1, 0}, {150, 190}, {-110, 130}, {0.35f, 1, 0.45f, 0.45f}, "PEDAL", 32)
            ->AddComponent<TouchButton>();
    return layout;
}

ShootingLayout* BuildShootingLayout(GameObject& canvas) {
    GameObject* root = Root(canvas, "controls_shooter");
    auto* layout = root->AddComponent<ShootingLayout>();
    // The look pad goes first so the buttons drawn after it sit on top and take their presses.
    GameObject* look = Rect(root, "LookPad", {0.75f, 0.5f}, {640, 720}, {0, 0});
    auto* lookImage = look->AddComponent<Image>();
    lookImage->color = {1, 1, 1, 0};  // invisible, still takes pointers
    layout->lookPad = look->AddComponent<TouchLookPad>();
    // A faint ring and caption mark the pad without hiding the view; neither takes presses.
    GameObject* lookMark = Pad(look, "Ring", {0.5f, 0.5f}, {240, 240}, {0, 60}, {1, 1, 1, 0.18f});
    lookMark->GetComponent<Image>()->texture = Ring();
    lookMark->GetComponent<Image>()->raycastTarget = false;
    Caption(lookMark, "LOOK", 30)->color = {1, 1, 1, 0.4f};

    // The stick keeps its square hit area; what shows is a ring with a disc for the knob.
    GameObject* stick = Pad(root, "MoveStick", {0, 0}, {220, 220}, {160, 160}, {1, 1, 1, 0.55f});
    stick->GetComponent<Image>()->texture = Ring();
    Image* knob = Pad(stick, "Knob", {0.5f, 0.5f}, {80, 80}, {0, 0}, {1, 1, 1, 0.6f})->GetComponent<Image>();
    knob->texture = Disc();
    knob->raycastTarget = false;
    Caption(stick, "MOVE", 22)
        ->gameObject()
        ->GetComponent<RectTransform>()
        ->SetAnchored({0.5f, 0}, {220, 30}, {0, -22});
    layout->moveStick = stick->AddComponent<TouchStick>();
    layout->fire = CaptionedButton(root, "Fire", {1, 0}, {170, 170}, {-130, 150}, {1, 0.3f, 0.3f, 0.45f}, "FIRE", 40)
                       ->AddComponent<TouchButton>();
    layout->reload = CaptionedButton(root, "Reload", {1, 0}, {100, 100}, {-300, 90}, kButtonColour, "RELOAD", 20)
                         ->AddComponent<TouchButton>();
    // Below the top-right corner, which the game keeps for its minimap.
    layout->nextWeapon =
        CaptionedButton(root, "NextWeapon", {1, 1}, {120, 80}, {-90, -300}, kButtonColour, "GUN >>", 24)
            ->AddComponent<TouchButton>();
    return layout;
}

}  // namespace k9::kits
