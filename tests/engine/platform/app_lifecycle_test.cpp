// The app leaving and coming back, as SDL reports it on a phone: the game saves
// and falls silent while away and draws nothing until back; a lost GL context
// is rebuilt and the frame looks as before.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/showcase.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"

using namespace k9;
using namespace k9::platform;

namespace {

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

struct LifecycleTest : ::testing::Test {
    Engine engine;
    InputSystem input;
    UISystem ui;
    SdlPlatform platform;
    Showcase show;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Screen::Reset();
        Input::Reset();
        PlatformConfig config;
        config.window.hidden = true;
        config.window.vsync = false;
        config.audio = false;
        std::string why;
        if (!platform.Open(config, &why)) GTEST_SKIP() << "no OpenGL window here (" << why << ")";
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
    std::vector<uint8_t> Frame() {
        bool quit = platform.PumpEvents();
        EXPECT_FALSE(quit);
        engine.Step(1 / 60.f);
        int w = 0, h = 0;
        return platform.window().ReadPixels(&w, &h);
    }
};

TEST_F(LifecycleTest, BackgroundSavesSilencesAndWaitsUntilTheAppIsBack) {
    int saves = 0;
    bool silentWhileSaving = false;
    platform.SetBackgroundHandler([&] {
        ++saves;
        silentWhileSaving = platform.audio().suspended();
    });
    Frame();

    // Back at once (both in one pump): saved, not held.
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_DIDENTERFOREGROUND);
    Frame();
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(silentWhileSaving);
    EXPECT_FALSE(platform.audio().suspended());

    // Away for a while: the pump holds the frame loop until the app is back.
    Push(SDL_APP_WILLENTERBACKGROUND);
    std::thread back([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Push(SDL_APP_DIDENTERFOREGROUND);
    });
    const auto start = std::chrono::steady_clock::now();
    Frame();
    const auto held = std::chrono::steady_clock::now() - start;
    back.join();
    EXPECT_EQ(saves, 2);
    EXPECT_GE(held, std::chrono::milliseconds(100));
    EXPECT_FALSE(platform.audio().suspended());

    // The system ending the app from the background is a quit.
    Push(SDL_APP_WILLENTERBACKGROUND);
    Push(SDL_APP_TERMINATING);
    // SDL may leave its poll mark from the wait in the queue; the events come with the next pump.
    bool quit = false;
    for (int i = 0; i < 3 && !quit; ++i) quit = platform.PumpEvents();
    EXPECT_TRUE(quit);
    EXPECT_EQ(saves, 3);
}

TEST_F(LifecycleTest, LostContextIsRebuiltAndTheFrameLooksAsBefore) {
    Frame();
    const std::vector<uint8_t> before = Frame();
    const GlRenderer* old = &platform.renderer();
    Push(SDL_RENDER_DEVICE_RESET);
    const std::vector<uint8_t> after = Frame();
    EXPECT_NE(&platform.renderer(), old);
    ASSERT_EQ(after.size(), before.size());
    size_t off = 0;
    for (size_t i = 0; i < before.size(); ++i) off += std::abs(int(before[i]) - int(after[i])) > 8;
    // The stick figure walks on between the frames; everything else stands still.
    EXPECT_LT(double(off) / double(before.size()), 0.01);
}

}  // namespace
