#include "kits/touch/touch_builder.h"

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
}  // namespace

RidingLayout* BuildRidingLayout(GameObject& canvas) {
    GameObject* root = Root(canvas, "controls_bmx");
    auto* layout = root->AddComponent<RidingLayout>();
    layout->steerLeft = Pad(root, "SteerLeft", {0, 0}, {150, 150}, {110, 110}, kButtonColour)->AddComponent<TouchButton>();
    layout->steerRight = Pad(root, "SteerRight", {0, 0}, {150, 150}, {290, 110}, kButtonColour)->AddComponent<TouchButton>();
    layout->brake = Pad(root, "Brake", {1, 0}, {150, 150}, {-290, 110}, kButtonColour)->AddComponent<TouchButton>();
    layout->pedal = Pad(root, "Pedal", {1, 0}, {150, 190}, {-110, 130}, kButtonColour)->AddComponent<TouchButton>();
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
    GameObject* stick = Pad(root, "MoveStick", {0, 0}, {220, 220}, {160, 160}, kButtonColour);
    Pad(stick, "Knob", {0.5f, 0.5f}, {80, 80}, {0, 0}, {1, 1, 1, 0.6f})->GetComponent<Image>()->raycastTarget = false;
    layout->moveStick = stick->AddComponent<TouchStick>();
    layout->fire = Pad(root, "Fire", {1, 0}, {170, 170}, {-130, 150}, {1, 0.3f, 0.3f, 0.45f})->AddComponent<TouchButton>();
    layout->reload = Pad(root, "Reload", {1, 0}, {100, 100}, {-300, 90}, kButtonColour)->AddComponent<TouchButton>();
    layout->nextWeapon = Pad(root, "NextWeapon", {1, 1}, {120, 80}, {-90, -70}, kButtonColour)->AddComponent<TouchButton>();
    return layout;
}

}  // namespace k9::kits
