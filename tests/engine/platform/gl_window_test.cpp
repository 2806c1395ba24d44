#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/anim/animator.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/platform/png_writer.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/showcase.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/ui.h"

using namespace k9;
using namespace k9::platform;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb ToRgb(const Color& c) { return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)}; }

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << ") want (" << want.r
                                         << "," << want.g << "," << want.b << ") within " << tolerance;
}

int Luma(Rgb c) { return (c.r * 3 + c.g * 6 + c.b) / 10; }

// The showcase in a real (offscreen where there is no display) window at 1280x720.
struct GlWindowFixture : ::testing::Test {
    Engine engine;
    InputSystem input;
    UISystem ui;
    SdlPlatform platform;
    Showcase show;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    void SetUp() override {
        Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");  // the shipped fonts
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Screen::Reset();
        Input::Reset();
        PlatformConfig config;
        config.window.hidden = true;
        config.window.vsync = false;
        config.window.resizable = true;
        config.audio = false;
        std::string why;
        if (!platform.Open(config, &why)) GTEST_SKIP() << "no OpenGL 3.3 window here (" << why << ")";
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        BuildShowcase(engine.NewEmptyScene("Showcase"), show);
    }
    void TearDown() override {
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
        platform.Close();
        Screen::Reset();
        Camera::SetViewportSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
        Input::Reset();
    }

    void Frame() {
        platform.PumpEvents();
        engine.Step(1 / 60.f);
        pixels = platform.window().ReadPixels(&width, &height);
    }
    // Screen pixels, origin bottom-left like the rest of the engine.
    Rgb At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            ADD_FAILURE() << "pixel (" << x << "," << y << ") is off screen";
            return {-1, -1, -1};
        }
        size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    Rgb At(Vec2 p) const { return At(int(p.x), int(p.y)); }
    Rgb AtWorld(const Vec3& world) const { return At(Vec2(show.camera->WorldToScreenPoint(world))); }
    Vec2 Centre(const Graphic* g) const { return g->GetScreenRect().center(); }

    // Pixels inside a screen rectangle that are near a colour.
    int Count(const Rect& r, Rgb want, int tolerance, Rect* bounds = nullptr) const {
        int n = 0;
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = int(r.x); x < int(r.xMax()); ++x)
                if (Near(At(x, y), want, tolerance)) {
                    ++n;
                    lo = glm::min(lo, Vec2(x, y));
                    hi = glm::max(hi, Vec2(x + 1, y + 1));
                }
        if (bounds) *bounds = n ? Rect::MinMax(lo, hi) : Rect{};
        return n;
    }

    void SendMouse(Uint32 type, Vec2 screen) {
        SDL_Event e{};
        e.type = type;
        // Window coordinates run down from the top.
        int x = int(screen.x), y = height - 1 - int(screen.y);
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
};

TEST_F(GlWindowFixture, ShowcaseDrawsEachElementWhereItBelongsInItsColour) {
    Frame();
    Frame();
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);

    // Sky where nothing stands.
    EXPECT_TRUE(Near(At(640, 560), ToRgb(show.camera->backgroundColor), 1));

    // The box: lit orange in the middle of its faces, the texture's pale border near an edge,
    // and the top (facing the sun) brighter than a side.
    const Transform& box = show.box->transform;
    Rgb front = AtWorld(box.TransformPoint({0, 0, -0.5f}));
    Rgb side = AtWorld(box.TransformPoint({0.5f, 0, 0}));
    Rgb top = AtWorld(box.TransformPoint({0, 0.5f, 0}));
    Rgb edge = AtWorld(box.TransformPoint({0.46f, 0, -0.5f}));
    for (Rgb face : {front, side, top}) {
        EXPECT_GT(face.r, face.g + 40) << "orange face";
        EXPECT_GT(face.g, face.b + 15) << "orange face";
    }
    EXPECT_GT(edge.b, front.b + 60) << "the texture's border";
    EXPECT_GT(Luma(top), Luma(side) + 10) << "lit from above";
    EXPECT_NE(Luma(front), Luma(side)) << "faces turned differently are lit differently";

    // The grid: grey cells, darker seams on the cell lines (one cell = 2 m on a 20 m grid).
    Rgb cell = AtWorld({3.0f, 0, 1.0f});
    Rgb seam = AtWorld({4.0f, 0, 1.0f});
    EXPECT_LT(std::abs(cell.r - cell.g), 12);
    EXPECT_GT(Luma(cell), Luma(seam) + 25);

    // The stick figure: skin-coloured head above the ground.
    StickPose pose = show.figure->GetComponent<StickFigure>()->CurrentPose();
    Rgb head = AtWorld(show.figure->transform.TransformPoint(pose[StickJoint::Head]));
    EXPECT_GT(head.r, head.b + 40);

    // Button face in its colour, its label white and centred on it.
    const Rect face = show.buttonFace->GetScreenRect();
    EXPECT_TRUE(Near(At(int(face.x) + 8, int(face.y) + 8), ToRgb(Showcase::kButtonColor), 2));
    Rect label;
    EXPECT_GT(Count(face, {255, 255, 255}, 40, &label), 150);
    EXPECT_NEAR(label.center().x, face.center().x, 3);
    EXPECT_NEAR(label.center().y, face.center().y, 6);

    // The title: white, from the left edge of its rectangle, starting at its top.
    const Rect title = show.title->GetScreenRect();
    Rect glyphs;
    EXPECT_GT(Count(title, {255, 255, 255}, 40, &glyphs), 500);
    EXPECT_NEAR(glyphs.x, title.x, 6);
    EXPECT_GT(glyphs.yMax(), title.yMax() - 20);
    EXPECT_LT(glyphs.width, title.width);
    EXPECT_GT(glyphs.height, 30);

    // The bar, half filled from the left.
    const Rect bar = show.barBack->GetScreenRect();
    EXPECT_TRUE(Near(At(Vec2(bar.x + bar.width * 0.25f, bar.center().y)), ToRgb(Showcase::kBarFill), 2));
    EXPECT_TRUE(Near(At(Vec2(bar.x + bar.width * 0.75f, bar.center().y)), ToRgb(Showcase::kBarBack), 2));
    Rect filled;
    Count(bar, ToRgb(Showcase::kBarFill), 2, &filled);
    EXPECT_NEAR(filled.width, bar.width * 0.5f, 1.5f);

    const GlFrameStats& stats = platform.renderer().stats();
    EXPECT_EQ(stats.worldDrawCalls, int(RenderSystem::Get().lastView().batches.size()));
    EXPECT_EQ(stats.drawCalls, RenderSystem::Get().DrawCallsLastFrame());

    // The screenshot is the frame.
    const std::string path = (std::filesystem::path(K9_BINARY_DIR) / "showcase.png").string();
    ASSERT_TRUE(platform.SaveScreenshot(path));
    int w = 0, h = 0;
    std::vector<uint8_t> png;
    ASSERT_TRUE(ReadPng(path, &w, &h, &png));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    EXPECT_EQ(png, pixels);
}

TEST_F(GlWindowFixture, ButtonShowsHoverAndPressAndClicksOnRelease) {
    Frame();
    const Rect face = show.buttonFace->GetScreenRect();
    const Vec2 probe{face.x + 8, face.y + 8};
    const Color base = Showcase::kButtonColor;
    auto tinted = [&](const Color& t) { return ToRgb({base.r * t.r, base.g * t.g, base.b * t.b, 1}); };

    SendMouse(SDL_MOUSEMOTION, face.center());
    Frame();
    EXPECT_TRUE(Near(At(probe), tinted(show.button->colors.highlighted), 2));
    SendMouse(SDL_MOUSEBUTTONDOWN, face.center());
    Frame();
    EXPECT_TRUE(Near(At(probe), tinted(show.button->colors.pressed), 2));
    EXPECT_EQ(show.clicks, 0);
    SendMouse(SDL_MOUSEBUTTONUP, face.center());
    Frame();
    EXPECT_EQ(show.clicks, 1);

    // A finger presses it too.
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 42;
    finger.tfinger.x = face.center().x / float(width);
    finger.tfinger.y = 1.0f - face.center().y / float(height);
    SDL_PushEvent(&finger);
    Frame();
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    Frame();
    EXPECT_EQ(show.clicks, 2);

    show.button->interactable = false;
    SendMouse(SDL_MOUSEMOTION, {10, 10});
    Frame();
    Rgb disabled = At(probe);
    EXPECT_FALSE(Near(disabled, ToRgb(base), 4)) << "a button that is not clickable looks it";
    SendMouse(SDL_MOUSEBUTTONDOWN, face.center());
    Frame();
    SendMouse(SDL_MOUSEBUTTONUP, face.center());
    Frame();
    EXPECT_EQ(show.clicks, 2);
}

TEST_F(GlWindowFixture, WiderWindowWidensTheCanvasAndKeepsTheWorldFull) {
    SDL_SetWindowSize(platform.window().handle(), 1600, 720);
    Frame();  // the resize event arrives with this frame's pump
    Frame();
    ASSERT_EQ(width, 1600);
    EXPECT_EQ(Screen::width(), 1600);
    EXPECT_EQ(Camera::viewportWidth(), 1600);
    // Reference 1280x720 on 1600x720: scale 1, the canvas 320 units wider; the button is
    // placed from the bottom-left corner, so it stays where it was.
    const Rect face = show.buttonFace->GetScreenRect();
    EXPECT_FLOAT_EQ(face.x, 540);
    EXPECT_TRUE(Near(At(int(face.x) + 8, int(face.y) + 8), ToRgb(Showcase::kButtonColor), 2));
    EXPECT_TRUE(Near(At(int(face.x) - 170, int(face.y) + 8), At(int(face.x) - 170, int(face.y) + 9), 30))
        << "the world still fills the side strips";
    EXPECT_FALSE(Near(At(20, 360), {0, 0, 0}, 5)) << "no black bars over the world";
}

TEST_F(GlWindowFixture, TextureChangesShowAfterApplyAndMaterialsShareThem) {
    Frame();
    const Transform& box = show.box->transform;
    const Vec3 frontWorld = box.TransformPoint({0, 0, -0.5f});
    Rgb before = AtWorld(frontWorld);
    auto material = show.box->GetComponent<MeshRenderer>()->material();
    TexturePtr tex = material->mainTexture;
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) tex->SetPixel(x, y, {0.1f, 0.2f, 0.9f, 1});
    Frame();
    EXPECT_TRUE(Near(AtWorld(frontWorld), before, 2)) << "not uploaded before Apply";
    tex->Apply();
    Frame();
    Rgb after = AtWorld(frontWorld);
    EXPECT_GT(after.b, after.r + 40) << "blue once applied";

    material->color = {0.0f, 1.0f, 0.0f, 1};
    Frame();
    Rgb green = AtWorld(frontWorld);
    EXPECT_LT(green.r, 10);
    EXPECT_LT(green.b, 10);
    EXPECT_GT(green.g, 20);
}

TEST_F(GlWindowFixture, FallenFigureNoLongerStandsWhereItsHeadWas) {
    Frame();
    auto* figure = show.figure->GetComponent<StickFigure>();
    const Vec3 headWorld = show.figure->transform.TransformPoint(figure->CurrentPose()[StickJoint::Head]);
    Rgb standing = AtWorld(headWorld);
    show.figure->GetComponent<Animator>()->SetBool("die", true);
    engine.Advance(1.0f);
    Frame();
    Rgb fallen = AtWorld(headWorld);
    EXPECT_FALSE(Near(fallen, standing, 20)) << "the head left its standing place";
    EXPECT_TRUE(Near(fallen, ToRgb(show.camera->backgroundColor), 8)) << "sky behind where the head was";
}

TEST_F(GlWindowFixture, CityLoadStaysInAFewDrawCalls) {
    BuildShowcase(engine.NewEmptyScene("City"), show, 1000, 4);
    Frame();
    const GlFrameStats& stats = platform.renderer().stats();
    EXPECT_GE(stats.instances, 1000) << "the boxes stand in view";
    // The boxes' four materials, the grid, the crate and the figure's few kinds of part.
    EXPECT_LE(stats.worldDrawCalls, 16 * 3) << "one a material, mesh and distance band";
    EXPECT_LE(stats.uiDrawCalls, 8);
}

// Seen from above: a ground slab, a road on it and a crate on the road, listed
// ground first; a speck down by the crate and one at arm's length. Each layer
// is shaded only where nothing lies over it; the speck below, under a pixel on
// screen, is not drawn, the near one is.
TEST_F(GlWindowFixture, FlatLayersAreShadedOnceAndSpecksFarOffAreNotDrawn) {
    Scene& scene = engine.NewEmptyScene("Layers");
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 12, -0.01f});
    cam->transform.LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    auto box = [&](const char* name, Vec3 at, Vec3 size, Color c) {
        GameObject* go = scene.CreateObject(name);
        go->transform.SetPosition(at);
        go->transform.localScale = size;
        go->AddComponent<MeshRenderer>(MeshKind::Box, Material::Create(name, c));
    };
    const Color grass{0.2f, 0.6f, 0.2f, 1}, asphalt{0.2f, 0.2f, 0.25f, 1}, crate{0.8f, 0.5f, 0.2f, 1};
    box("Ground", {0, -0.05f, 0}, {200, 0.1f, 200}, grass);
    box("Road", {0, 0.01f, 0}, {6, 0.02f, 200}, asphalt);
    box("Crate", {0, 0.5f, 0}, {1, 1, 1}, crate);
    box("Speck below", {1, 1.2f, 0}, {0.01f, 0.01f, 0.01f}, crate);
    box("Near speck", {1.5f, 10, 0}, {0.05f, 0.05f, 0.05f}, crate);
    for (int i = 0; i < 4; ++i) Frame();  // the sample count comes back a frame or two late

    const GlFrameStats& stats = platform.renderer().stats();
    EXPECT_EQ(stats.tinySkipped, 1);
    if (stats.pixelsShaded >= 0) {
        EXPECT_LT(stats.pixelsShaded, 1.05 * double(stats.worldWidth) * double(stats.worldHeight))
            << "the road and crate cover the ground, the crate covers the road";
    }
}

// The app leaving and coming back, as SDL reports it on a phone: saved and
// silent while away, nothing drawn until back, and the system's end is a quit.
TEST_F(GlWindowFixture, BackgroundSavesSilencesAndWaitsUntilTheAppIsBack) {
    auto push = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    };
    int saves = 0;
    bool silentWhileSaving = false;
    platform.SetBackgroundHandler([&] {
        ++saves;
        silentWhileSaving = platform.audio().suspended();
    });
    Frame();

    // Back at once (both in one pump): saved, not held.
    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(silentWhileSaving);
    EXPECT_FALSE(platform.audio().suspended());

    // Away for a while: the pump holds the frame loop until the app is back.
    push(SDL_APP_WILLENTERBACKGROUND);
    std::thread back([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        push(SDL_APP_DIDENTERFOREGROUND);
    });
    const auto start = std::chrono::steady_clock::now();
    Frame();
    const auto held = std::chrono::steady_clock::now() - start;
    back.join();
    EXPECT_EQ(saves, 2);
    EXPECT_GE(held, std::chrono::milliseconds(100));
    EXPECT_FALSE(platform.audio().suspended());

    push(SDL_APP_WILLENTERBACKGROUND);
    push(SDL_APP_TERMINATING);
    // SDL may leave its poll mark from the wait in the queue; the events come with the next pump.
    bool quit = false;
    for (int i = 0; i < 3 && !quit; ++i) quit = platform.PumpEvents();
    EXPECT_TRUE(quit);
    EXPECT_EQ(saves, 3);
}

TEST_F(GlWindowFixture, LostContextIsRebuiltAndTheFrameLooksAsBefore) {
    show.figure->GetComponent<StickFigure>()->phase = 0;
    show.figure->GetComponent<Animator>()->SetBool("walk", false);
    Frame();
    Frame();
    const std::vector<uint8_t> before = pixels;
    LogCapture log;
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    Frame();
    // The new renderer may well sit where the old one was, so the log says it was built again.
    EXPECT_TRUE(log.Contains("building the renderer again"));
    ASSERT_EQ(pixels.size(), before.size());
    size_t off = 0;
    for (size_t i = 0; i < before.size(); ++i) off += std::abs(int(before[i]) - int(pixels[i])) > 8;
    EXPECT_LT(double(off) / double(before.size()), 0.001);
}

}  // namespace
