#pragma once
// A scene with the input and UI systems running, and builders for canvases,
// panels and buttons laid out in reference units at 1280x720.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/core.h"
#include "engine/input/input_feed.h"
#include "engine/input/input_system.h"
#include "engine/ui/ui.h"

namespace k9::testing {

struct UiFixture : ::testing::Test {
    Engine engine;
    InputSystem input;
    UISystem ui;
    Scene* scene;

    UiFixture() {
        Screen::Reset();
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        scene = &engine.NewEmptyScene();
    }
    ~UiFixture() override {
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        Screen::Reset();
    }

    void Frame() { engine.Step(1 / 60.f); }

    GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0,
                           RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        GameObject* go = scene->CreateObject(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        c->renderMode = mode;
        return go;
    }

    // A rectangle with its bottom-left corner at `min` in parent units.
    static GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 min, Vec2 size) {
        GameObject* go = parent->CreateChild(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return go;
    }

    static Image* MakeImage(GameObject* parent, const std::string& name, Vec2 min, Vec2 size) {
        return MakeRect(parent, name, min, size)->AddComponent<Image>();
    }

    // A button with an image face that counts its clicks.
    struct TestButton {
        Button* button;
        int clicks = 0;
    };
    static void MakeButton(TestButton& out, GameObject* parent, const std::string& name, Vec2 min, Vec2 size) {
        GameObject* go = MakeRect(parent, name, min, size);
        go->AddComponent<Image>();
        out.button = go->AddComponent<Button>();
        out.button->onClick.AddListener([&out] { ++out.clicks; });
    }

    // Mouse steps: each feeds, then runs a frame.
    void MouseTo(Vec2 p) {
        InputFeed::MoveMouseTo(p);
        Frame();
    }
    void MouseDown(Vec2 p) {
        InputFeed::MoveMouseTo(p);
        InputFeed::SetMouseButton(kMouseLeft, true);
        Frame();
    }
    void MouseUp(Vec2 p) {
        InputFeed::MoveMouseTo(p);
        InputFeed::SetMouseButton(kMouseLeft, false);
        Frame();
    }
    void MouseClick(Vec2 p) {
        MouseDown(p);
        MouseUp(p);
    }
};

}  // namespace k9::testing
