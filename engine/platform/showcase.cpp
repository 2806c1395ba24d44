/*
 * Fills a scene in one pass: camera, sun and ground, then the main box and figure, then optional
 * rows of extra boxes, and last the canvas with its widgets. Objects a caller needs later come
 * back as pointers in the caller's Showcase; the sun, ground and extra boxes are not handed back.
 * The button's click handler keeps a reference to that same Showcase, so the struct must stay in
 * place for as long as the button can be clicked.
 */
#include "engine/platform/showcase.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/ui.h"

namespace k9::platform {

namespace {

// With anchors and pivot all at zero, min is the offset of the rectangle's own min corner from its
// parent's, and size is its full extent because the two anchors coincide.
GameObject* MakeRect(GameObject* parent, const std::string& name, Vec2 min, Vec2 size) {
    GameObject* go = parent->CreateChild(name);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->anchoredPosition = min;
    rt->sizeDelta = size;
    return go;
}

}  // namespace

// Pixels closer than border to a side get the edge colour: with size 64 and border 6 those are
// rows and columns 0 to 5 and 58 to 63, leaving a 52-pixel square inside. A border of 0 gives one
// plain colour, and half the size or more leaves no inside.
TexturePtr BorderTexture(int size, int border, const Color& inside, const Color& edge) {
    auto t = std::make_shared<Texture2D>(size, size, "border");
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            bool onEdge = x < border || y < border || x >= size - border || y >= size - border;
            t->SetPixel(x, y, onEdge ? edge : inside);
        }
    t->Apply();
    return t;
}

void BuildShowcase(Scene& scene, Showcase& out, int extraBoxes, int extraMaterials) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 2.4f, -5.0f});
    cam->transform.LookAt({0, 0.6f, 0});
    out.camera = cam->AddComponent<Camera>();

    GameObject* sun = scene.CreateObject("Sun");
    sun->transform.SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;

    // One tile of the grid texture per cell: light ground with dark seams.
    auto ground = Material::Create("Ground", Color::White(),
                                   BorderTexture(32, 1, {0.55f, 0.57f, 0.55f, 1}, {0.25f, 0.26f, 0.25f, 1}));
    GameObject* grid = scene.CreateObject("Grid");
    grid->transform.localScale = {20, 1, 20};
    grid->AddComponent<MeshRenderer>(MeshKind::Grid, ground);

    auto crate =
        Material::Create("Crate", Color::White(), BorderTexture(64, 6, Showcase::kBoxColor, Showcase::kBoxBorder));
    out.box = scene.CreateObject("Box");
    out.box->transform.SetPosition({0, 0.6f, 0});
    out.box->transform.localScale = {1.2f, 1.2f, 1.2f};
    out.box->transform.SetEulerAngles({0, 30, 0});
    out.box->AddComponent<MeshRenderer>(MeshKind::Box, crate);

    out.figure = scene.CreateObject("Officer");
    out.figure->transform.SetPosition({-1.9f, 0, 0.4f});
    out.figure->transform.SetEulerAngles({0, 150, 0});
    out.figure->AddComponent<Animator>()->SetBool("walk", true);
    out.figure->AddComponent<StickFigure>();

    if (extraBoxes > 0) {
        std::vector<MaterialPtr> materials;
        const Color tints[] = {{1, 1, 1, 1}, {0.6f, 0.8f, 1, 1}, {1, 0.7f, 0.7f, 1}, {0.7f, 1, 0.7f, 1}};
        // At least one material is made even when extraMaterials is 0 or less, so the modulo that
        // picks one below never divides by zero. Tints repeat after four: material 4 is white like
        // material 0.
        for (int m = 0; m < std::max(1, extraMaterials); ++m)
            materials.push_back(Material::Create("Block" + std::to_string(m), tints[m % 4], crate->mainTexture));
        // Rows behind the box, all inside the camera's view.
        const int perRow = 25;
        for (int i = 0; i < extraBoxes; ++i) {
            GameObject* b = scene.CreateObject("Block");
            // Columns are centred on x = 0 and run from -13.2 to 13.2. Box 30 falls in column 5 of
            // row 1, so x is (5 - 12) * 1.1 = -7.7 and z is 10 + 1.2 = 11.2.
            float x = (float(i % perRow) - (perRow - 1) / 2.0f) * 1.1f;
            float z = 10.0f + float(i / perRow) * 1.2f;
            b->transform.SetPosition({x, 0.4f, z});
            b->transform.localScale = {0.8f, 0.8f + 0.4f * float(i % 3), 0.8f};
            b->transform.SetEulerAngles({0, float(i * 17 % 90), 0});
            b->AddComponent<MeshRenderer>(MeshKind::Box, materials[size_t(i) % materials.size()]);
        }
    }

    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();

    out.title = MakeRect(canvas, "Title", {40, 630}, {500, 70})->AddComponent<Text>();
    out.title->text = "K9 PATROL";
    out.title->fontSize = 48;
    out.title->bold = true;
    out.title->alignment = TextAnchor::UpperLeft;

    // The button's middle is at 540 + 200 / 2 = 640, half the default window width of 1280.
    GameObject* button = MakeRect(canvas, "BtnPlay", {540, 50}, {200, 70});
    out.buttonFace = button->AddComponent<Image>();
    out.buttonFace->color = Showcase::kButtonColor;
    out.button = button->AddComponent<Button>();
    out.button->onClick.AddListener([&out] { ++out.clicks; });
    GameObject* label = button->CreateChild("Text");
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetStretch();
    out.buttonLabel = label->AddComponent<Text>();
    out.buttonLabel->text = "PLAY";
    out.buttonLabel->fontSize = 32;
    out.buttonLabel->alignment = TextAnchor::MiddleCenter;

    GameObject* bar = MakeRect(canvas, "Bar", {880, 650}, {360, 30});
    out.barBack = bar->AddComponent<Image>();
    out.barBack->color = Showcase::kBarBack;
    GameObject* fill = bar->CreateChild("Fill");
    fill->AddComponent<RectTransform>()->SetStretch();
    out.barFill = fill->AddComponent<Image>();
    out.barFill->color = Showcase::kBarFill;
    out.barFill->SetFillAmount(0.5f);
}

}  // namespace k9::platform
