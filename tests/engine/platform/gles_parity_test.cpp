// The same frames drawn on an OpenGL 3.3 core context and on an OpenGL ES 3.0
// one must look the same: the showcase (every kind of draw the renderer has)
// and level 0 as the player first sees it after OK. Both pairs are written to
// screenshots/ for a person to compare.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/showcase.h"
#include "engine/render/camera.h"
#include "engine/render/stick_figure.h"
#include "engine/ui/ui_system.h"
#include "tests/game/missions/mission_fixture.h"

using namespace k9;
using namespace k9::platform;

namespace {

struct Picture {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

// Opens a hidden window of the given size on one API, lets `draw` build and step its
// scene, and keeps the last frame; nullopt (with the reason) when that API
// gives no window here.
struct Shape {
    int width = 1280, height = 720;
};

std::optional<Picture> DrawOn(GlApi api, Shape shape, const std::string& shotName,
                              const std::function<void(SdlPlatform&)>& draw, std::string* why) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Screen::Reset();
    Input::Reset();
    SdlPlatform platform;
    PlatformConfig config;
    config.window.hidden = true;
    config.window.vsync = false;
    config.window.api = api;
    config.window.width = shape.width;
    config.window.height = shape.height;
    config.audio = false;
    if (!platform.Open(config, why)) return std::nullopt;
    EXPECT_EQ(platform.window().gles(), api == GlApi::Gles);
    draw(platform);
    Picture p;
    p.rgba = platform.window().ReadPixels(&p.width, &p.height);
    const auto dir = std::filesystem::path(K9_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    platform.SaveScreenshot((dir / (shotName + (api == GlApi::Gles ? "_gles.png" : "_core.png"))).string());
    platform.Close();
    Screen::Reset();
    Camera::SetViewportSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
    Input::Reset();
    return p;
}

// Mean difference per channel, and the share of pixels off by more than a
// rounding step in any channel.
void ExpectAlike(const Picture& core, const Picture& es) {
    ASSERT_EQ(core.width, es.width);
    ASSERT_EQ(core.height, es.height);
    ASSERT_EQ(core.rgba.size(), es.rgba.size());
    double sum = 0;
    size_t off = 0, pixels = core.rgba.size() / 4;
    int lo = 255, hi = 0;
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int a = core.rgba[i * 4 + size_t(c)], b = es.rgba[i * 4 + size_t(c)];
            worst = std::max(worst, std::abs(a - b));
            sum += std::abs(a - b);
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
        off += worst > 8;
    }
    EXPECT_GT(hi - lo, 100) << "the frame shows something";
    EXPECT_LT(sum / double(pixels * 3), 0.5) << "mean difference per channel";
    EXPECT_LT(double(off) / double(pixels), 0.002) << off << " pixels differ by more than 8";
}

void ExpectSameOnBothApis(const std::string& name, Shape shape, const std::function<void(SdlPlatform&)>& draw) {
    std::string why;
    auto core = DrawOn(GlApi::Core, shape, name, draw, &why);
    if (!core) GTEST_SKIP() << "no OpenGL 3.3 core window here (" << why << ")";
    auto es = DrawOn(GlApi::Gles, shape, name, draw, &why);
    ASSERT_TRUE(es) << "OpenGL ES 3.0: " << why;
    ExpectAlike(*core, *es);
}

void DrawShowcase(SdlPlatform& platform) {
    Engine engine;
    InputSystem input;
    UISystem ui;
    engine.AddSystem(&input);
    engine.AddSystem(&ui);
    Showcase show;
    BuildShowcase(engine.NewEmptyScene("Showcase"), show);
    // The walk's phase otherwise follows the object's id, which differs between the two builds.
    show.figure->GetComponent<StickFigure>()->phase = 0;
    for (int i = 0; i < 3; ++i) {
        platform.PumpEvents();
        engine.Step(1 / 60.f);
    }
    engine.RemoveSystem(&ui);
    engine.RemoveSystem(&input);
}

TEST(GlesParity, ShowcaseLooksTheSameOnCoreAndEs) {
    ExpectSameOnBothApis("showcase", {}, DrawShowcase);
    // A 4:3 screen letterboxes the UI differently.
    ExpectSameOnBothApis("showcase_4x3", {1024, 768}, DrawShowcase);
}

TEST(GlesParity, LevelLooksTheSameOnCoreAndEs) {
    ExpectSameOnBothApis("level0", {}, [](SdlPlatform& platform) {
        k9test::MissionFixture m(0);
        m.StartPlay();
        for (int i = 0; i < 30; ++i) {
            platform.PumpEvents();
            m.Step();
        }
    });
}

}  // namespace
