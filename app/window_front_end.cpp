#include "app/window_front_end.h"

#include <algorithm>
#include <chrono>
#include "app/window_memory.h"
#include "game/frontend/menu_art.h"

#include <cstdio>
#include <memory>
#include <thread>

#include "engine/core/core.h"
#include "engine/core/startup_timeline.h"
#include "engine/input/input_system.h"
#include "engine/platform/frame_clock.h"
#include "engine/platform/frame_loop.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/system_services.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "game/ads/config/url_opener.h"
#include "game/frontend/clipboard.h"
#include "game/sound/sound_board.h"

namespace app {

namespace {
// 0 (or absent): the 3D pass's resolution follows the frame time; 0.6 to 1 fixes it.
constexpr const char* kRenderScaleKey = "RenderScale";
}  // namespace

bool DisplayAvailable(std::string* why) {
    std::string reason;
    if (k9::platform::DisplayAvailable(&reason)) return true;
    if (why)
        *why = "k9patrol: " + reason +
               "; run headless with 'k9patrol --headless --frames 600', or render offscreen with "
               "'SDL_VIDEODRIVER=offscreen k9patrol --frames 120 --screenshot shot.png'";
    return false;
}

namespace {
// Everything the frame loop touches, on the heap: in the browser the loop runs on
// after main has been left, whatever became of main's stack.
struct WindowRun {
    WindowRun(k9::Engine& e, const Options& o, const std::function<bool()>& f) : engine(e), options(o), finished(f) {}
    k9::Engine& engine;
    const Options options;
    const std::function<bool()> finished;
    k9::platform::SdlPlatform platform;
    k9::InputSystem input;
    std::unique_ptr<k9::UISystem> ui;
    k9::platform::FrameClock clock;
    bool wantShot = false, shotTaken = false, audioClock = false;
    int exitCode = 0, frame = 0;
    double elapsed = 0, heard = 0;

    void TakeShot() {
        shotTaken = true;
        if (!platform.SaveScreenshot(options.screenshot.string())) exitCode = 1;
    }
    bool Frame();
};

bool WindowRun::Frame() {
    if (options.frames >= 0 && frame >= options.frames) return false;
    if (platform.PumpEvents()) return false;
    double dt = 0;
    if (audioClock) {
        double now = platform.audio().recordedSeconds();
        for (int waited = 0; now - heard < 1.0 / 120.0 && waited < 1000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            now = platform.audio().recordedSeconds();
        }
        dt = std::min(now - heard, 0.1);
        heard = now;
    } else {
        dt = clock.Tick();
    }
    elapsed += dt;
    engine.Step(dt);
    if (frame == 0) k9::StartupTimeline::Mark("first step");
    const bool timeUp = options.seconds > 0 && elapsed >= options.seconds;
    const bool last = engine.quitRequested() || frame + 1 == options.frames || (finished && finished()) || timeUp;
    if (wantShot && last) TakeShot();
    platform.Present();
    if (frame == 0) {
        k9::StartupTimeline::FirstFrame();
        // The menu is on screen: now the sound device, and every sound file decoded
        // now, not as it first plays.
        platform.OpenDeferredAudio();
        game::sound::Preload();
    }
    ++frame;
    return !last;
}
}  // namespace

int RunWindowed(k9::Engine& engine, const Options& options, const std::function<bool()>& finished) {
    auto run = std::make_unique<WindowRun>(engine, options, finished);
    k9::platform::SdlPlatform& platform = run->platform;
    k9::platform::PlatformConfig config;
    config.recordAudio = options.recordAudio.string();
    config.audioAfterFirstFrame = true;  // the menu shows first
    // A size on the command line (screenshots) neither reads nor changes what is remembered.
    const bool remember = options.windowWidth == 0;
    if (remember) {
        RememberedWindow w = LoadRememberedWindow();
        config.window.width = w.bounds.width;
        config.window.height = w.bounds.height;
        config.window.x = w.bounds.x;
        config.window.y = w.bounds.y;
        config.window.fullscreen = w.fullscreen;
    } else {
        config.window.width = options.windowWidth;
        config.window.height = options.windowHeight;
    }
    constexpr int kIconSize = 64;
    config.window.iconSize = kIconSize;
    config.window.iconRgba = game::frontend::LogoIconRgba(kIconSize);
    if (options.gles) config.window.api = k9::platform::GlApi::Gles;
    k9::StartupTimeline::Mark("window icon");
    std::string error;
    const bool opened = platform.Open(config, &error);
    k9::StartupTimeline::Mark("window, GL context and renderer");
    if (!opened) {
        std::fprintf(stderr, "k9patrol: cannot open the window (%s); run with --headless instead\n", error.c_str());
        return 1;
    }
    // The saved setting fixes the 3D resolution unless the flag says otherwise.
    float scale = options.renderScale;
    if (scale < 0) {
        scale = k9::Prefs::GetFloat(kRenderScaleKey);
        if (scale != 0 && !(scale >= k9::DynamicResolution::kFloor && scale <= 1.0f)) {
            k9::Log::Warning("Setting {} = {} is not 0 or 0.6 to 1; the 3D resolution follows the frame time",
                             kRenderScaleKey, scale);
            scale = 0;
        }
    }
    platform.renderer().resolution().SetFixed(scale);
    platform.renderer().SetOverdrawView(options.overdraw);

    // A phone may end a game in the background without another word: save on the way out.
    platform.SetBackgroundHandler([] { k9::Prefs::Flush(); });

    // Input is latched by any input system; pointers must be routed by exactly one UI system.
    engine.AddSystem(&run->input);
    if (!k9::UISystem::Current()) {
        run->ui = std::make_unique<k9::UISystem>();
        engine.AddSystem(run->ui.get());
    }
    Orvex::SetUrlOpener([](const std::string& url) { k9::platform::OpenUrl(url); });
    game::frontend::SetClipboardWriter([](const std::string& text) { return k9::platform::SetClipboardText(text); });

    run->wantShot = !options.screenshot.empty();
    // While recording, the game runs on the mixer's clock: a frame waits for the
    // sound of the last one, so the file and the game keep time however slow either is.
    run->audioClock = platform.audio().isRecording();
    k9::platform::RunFrameLoop([r = run.get()] { return r->Frame(); });
    // Closed from outside (window, Ctrl+C): draw the frame once more for the shot.
    if (run->wantShot && !run->shotTaken && run->frame > 0) {
        k9::RenderSystem::Get().Render();
        run->TakeShot();
    }

    if (remember) RememberWindow({platform.window().windowedBounds(), platform.window().fullscreen()});
    Orvex::SetUrlOpener({});
    game::frontend::SetClipboardWriter({});
    if (run->ui) engine.RemoveSystem(run->ui.get());
    engine.RemoveSystem(&run->input);
    platform.Close();
    return run->exitCode;
}

}  // namespace app
