// The showcase scene with 1,000 textured boxes at 1280x720, drawn through the
// GL renderer into an offscreen window (Mesa's llvmpipe on a machine without a
// GPU). Goal: at least 60 frames a second. Each iteration is one whole engine
// frame plus glFinish, so the figure includes the scene walk and the GPU work.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "bench/bench_engine.h"
#include "engine/core/core.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/showcase.h"
#include "engine/render/render_system.h"
#include "engine/prefs/prefs.h"

namespace {

void UseOffscreenWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    k9::Log::SetStderr(false);
}

// A hidden window without vsync or sound, so frames go as fast as the GL allows.
bool OpenBenchWindow(k9::platform::SdlPlatform& platform, benchmark::State& state) {
    k9::platform::PlatformConfig config;
    config.window.hidden = true;
    config.window.vsync = false;
    config.audio = false;
    std::string why;
    if (platform.Open(config, &why)) return true;
    state.SkipWithError(("no OpenGL window: " + why).c_str());
    return false;
}

// Each iteration is one whole engine frame plus glFinish; the rate and the last
// frame's draw calls and instances are reported.
void DrawFrames(benchmark::State& state, k9::Engine& engine, k9::platform::SdlPlatform& platform) {
    for (auto _ : state) {
        platform.PumpEvents();
        engine.Step(1 / 60.f);
        glFinish();
        platform.Present();
    }
    const auto& stats = platform.renderer().stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
}

void BM_RenderShowcase1000Boxes(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    bench::BenchEngine b;
    k9::platform::SdlPlatform platform;
    if (!OpenBenchWindow(platform, state)) return;
    k9::platform::Showcase show;
    k9::platform::BuildShowcase(b.engine.NewEmptyScene("Bench"), show, 1000, 4);
    b.engine.StepFrames(3);  // uploads and text rendering out of the way

    DrawFrames(state, b.engine, platform);
    const auto& stats = platform.renderer().stats();
    state.counters["world_calls"] = stats.worldDrawCalls;
    state.counters["ui_calls"] = stats.uiDrawCalls;
    state.counters["triangles"] = stats.triangles;
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    platform.Close();
}
BENCHMARK(BM_RenderShowcase1000Boxes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// A level being played, drawn as the player sees it: the city, traffic, people, HUD.
void BM_RenderGameplayFrame(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    k9::Prefs::OpenInMemory();
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    bench::BenchEngine b;
    k9::platform::SdlPlatform platform;
    if (!OpenBenchWindow(platform, state)) return;
    bench::PlayLevelFor(b.engine, int(state.range(0)), 5.0f);
    DrawFrames(state, b.engine, platform);
    platform.Close();
}
BENCHMARK(BM_RenderGameplayFrame)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
