#include "app/window_front_end.h"

#include <cstdio>
#include <memory>

#include "engine/core/core.h"
#include "engine/input/input_system.h"
#include "engine/prefs/prefs.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/system_services.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/ads/config/url_opener.h"
#include "game/frontend/clipboard.h"

namespace app {

bool DisplayAvailable(std::string* why) {
    std::string reason;
    if (k9::platform::DisplayAvailable(&reason)) return true;
    if (why)
        *why = "k9patrol: " + reason +
               "; run headless with 'k9patrol --headless --frames 600', or render offscreen with "
               "'SDL_VIDEODRIVER=offscreen k9patrol --frames 120 --screenshot shot.png'";
    return false;
}

int RunWindowed(k9::Engine& engine, const Options& options) {
    k9::platform::SdlPlatform platform;
    k9::platform::PlatformConfig config;
    if (options.gles) config.window.api = k9::platform::GlApi::Gles;
    std::string error;
    if (!platform.Open(config, &error)) {
        std::fprintf(stderr, "k9patrol: cannot open the window (%s); run with --headless instead\n", error.c_str());
        return 1;
    }

    // A phone may end a game in the background without another word: save on the way out.
    platform.SetBackgroundHandler([] { k9::Prefs::Flush(); });

    // Input is latched by any input system; pointers must be routed by exactly one UI system.
    k9::InputSystem input;
    engine.AddSystem(&input);
    std::unique_ptr<k9::UISystem> ui;
    if (!k9::UISystem::Current()) {
        ui = std::make_unique<k9::UISystem>();
        engine.AddSystem(ui.get());
    }
    Orvex::SetUrlOpener([](const std::string& url) { k9::platform::OpenUrl(url); });
    game::frontend::SetClipboardWriter([](const std::string& text) { return k9::platform::SetClipboardText(text); });

    const bool wantShot = !options.screenshot.empty();
    bool shotTaken = false;
    int exitCode = 0;
    auto takeShot = [&] {
        shotTaken = true;
        if (!platform.SaveScreenshot(options.screenshot.string())) exitCode = 1;
    };

    k9::platform::FrameClock clock;
    int frame = 0;
    k9::platform::RunFrameLoop([&] {
        if (options.frames >= 0 && frame >= options.frames) return false;
        if (platform.PumpEvents()) return false;
        engine.Step(clock.Tick());
        const bool last = engine.quitRequested() || frame + 1 == options.frames;
        if (wantShot && last) takeShot();
        platform.Present();
        ++frame;
        return !engine.quitRequested();
    });
    // Closed from outside (window, Ctrl+C): draw the frame once more for the shot.
    if (wantShot && !shotTaken && frame > 0) {
        k9::RenderSystem::Get().Render();
        takeShot();
    }

    Orvex::SetUrlOpener({});
    game::frontend::SetClipboardWriter({});
    if (ui) engine.RemoveSystem(ui.get());
    engine.RemoveSystem(&input);
    platform.Close();
    return exitCode;
}

}  // namespace app
