#pragma once
// A small scene that shows every kind of thing the renderer draws: a lit,
// textured box on a grid, a walking stick figure, and over it a button, a
// title and a half-filled bar. The window's own check and the render
// benchmark use it; extra boxes make the benchmark's city-sized load.
#include "engine/core/core.h"
#include "engine/render/material.h"

namespace k9 {
class Button;
class Camera;
class Image;
class Text;
}  // namespace k9

namespace k9::platform {

struct Showcase {
    Camera* camera = nullptr;
    GameObject* box = nullptr;
    GameObject* figure = nullptr;
    Button* button = nullptr;
    Image* buttonFace = nullptr;
    Text* buttonLabel = nullptr;
    Text* title = nullptr;
    Image* barBack = nullptr;
    Image* barFill = nullptr;
    int clicks = 0;

    // Colours the check looks for.
    static constexpr Color kBoxColor{0.95f, 0.45f, 0.10f, 1};
    static constexpr Color kBoxBorder{0.98f, 0.94f, 0.80f, 1};
    static constexpr Color kButtonColor{0.15f, 0.65f, 0.30f, 1};
    static constexpr Color kBarBack{0.12f, 0.12f, 0.14f, 1};
    static constexpr Color kBarFill{1.0f, 0.82f, 0.10f, 1};
};

// Builds into the scene; `extraBoxes` textured boxes stand in rows behind the
// main one, sharing `extraMaterials` materials. The result's pointers live as long as the scene.
void BuildShowcase(Scene& scene, Showcase& out, int extraBoxes = 0, int extraMaterials = 4);

// A square texture of one colour inside a border of another.
TexturePtr BorderTexture(int size, int border, const Color& inside, const Color& edge);

}  // namespace k9::platform
