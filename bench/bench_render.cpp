// The showcase scene with 1,000 textured boxes at 1280x720, drawn through the
// GL renderer into an offscreen window (Mesa's llvmpipe on a machine without a
// GPU). Goal: at least 60 frames a second. Each iteration is one whole engine
// frame plus glFinish, so the figure includes the scene walk and the GPU work.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_engine.h"
#include "engine/core/core.h"
#include "engine/platform/sdl_platform.h"
#include "engine/platform/showcase.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"

namespace {

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The software rasteriser's own threads ("llvmpipe-N"): their CPU time is the
// GPU's work. The GL timer query there times only the command stream, not the
// tiles the threads shade after it.
std::vector<clockid_t> RasterThreadClocks() {
    std::vector<clockid_t> clocks;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string comm;
        std::ifstream(e.path() / "comm") >> comm;
        if (comm.rfind("llvmpipe", 0) != 0) continue;
        // A thread's CPU clock by its id, as the kernel numbers them.
        const pid_t tid = pid_t(std::stol(e.path().filename().string()));
        clocks.push_back(clockid_t((~unsigned(tid) << 3) | 6));
    }
    return clocks;
}

double ClocksMs(const std::vector<clockid_t>& clocks) {
    double ms = 0;
    for (clockid_t c : clocks) {
        timespec ts{};
        if (clock_gettime(c, &ts) == 0) ms += double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    }
    return ms;
}

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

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

// A level being played, drawn as the player sees it: the city, traffic, people,
// HUD. Args: the level, and the 3D pass's fixed scale in percent (0: it follows
// the frame time, as in the game). Per frame: the whole frame's wall time
// (median and 95th percentile), the main thread's CPU time, the GPU's time
// (gpu_ms from the timer query; raster_ms, the software rasteriser's threads'
// CPU time summed, where they exist), draw calls, triangles, and the pixels
// the 3D pass shaded against its size.
void BM_RenderGameplayFrame(benchmark::State& state) {
    UseOffscreenWithoutDisplay();
    k9::Prefs::OpenInMemory();
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    bench::BenchEngine b;
    k9::platform::SdlPlatform platform;
    if (!OpenBenchWindow(platform, state)) return;
    const int fixedPercent = int(state.range(1));
    platform.renderer().resolution().SetFixed(float(fixedPercent) / 100.0f);
    bench::PlayLevelFor(b.engine, int(state.range(0)), 5.0f);
    auto frame = [&] {
        platform.PumpEvents();
        b.engine.Step(1 / 60.f);
        glFinish();
        platform.Present();
    };
    for (int i = 0; i < 60; ++i) frame();  // the scale settles, the caches fill
    const std::vector<clockid_t> raster = RasterThreadClocks();

    using Clock = std::chrono::steady_clock;
    std::vector<double> wallMs, cpuMs, gpuMs, rasterMs, pixels, scales;
    double drawCalls = 0, triangles = 0, worldPixels = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs(), r0 = ClocksMs(raster);
        frame();
        cpuMs.push_back(ThreadCpuMs() - c0);
        rasterMs.push_back(ClocksMs(raster) - r0);
        wallMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        const auto& st = platform.renderer().stats();
        if (st.gpuMs >= 0) gpuMs.push_back(st.gpuMs);
        if (st.pixelsShaded >= 0) pixels.push_back(st.pixelsShaded);
        scales.push_back(st.worldScale);
        drawCalls += st.drawCalls;
        triangles += st.triangles;
        worldPixels += double(st.worldWidth) * double(st.worldHeight);
    }
    const double n = double(state.iterations());
    state.counters["median_ms"] = Quantile(wallMs, 0.5);
    state.counters["p95_ms"] = Quantile(wallMs, 0.95);
    state.counters["cpu_ms"] = Quantile(cpuMs, 0.5);
    state.counters["gpu_ms"] = gpuMs.empty() ? -1 : Quantile(gpuMs, 0.5);
    state.counters["raster_ms"] = raster.empty() ? -1 : Quantile(rasterMs, 0.5);
    state.counters["draw_calls"] = drawCalls / n;
    state.counters["triangles"] = triangles / n;
    state.counters["pixels_shaded"] = pixels.empty() ? -1 : Quantile(pixels, 0.5);
    state.counters["overdraw"] = pixels.empty() ? -1 : Quantile(pixels, 0.5) / (worldPixels / n);
    state.counters["scale"] = Quantile(scales, 0.5);
    state.counters["fixed_scale"] = fixedPercent / 100.0;
    state.SetLabel(fmt::format("level {}, {}", state.range(0),
                               fixedPercent ? fmt::format("fixed at {}%", fixedPercent) : "dynamic"));
    platform.Close();
}
// Levels 0 and 8, the busiest to draw (the most people, blocks and triangles
// in view; of all fifteen they take the longest, within a few per cent of each
// other), 4 and 12; at full resolution, at the floor's 60 %, and with the
// resolution following the frame time.
BENCHMARK(BM_RenderGameplayFrame)
    ->ArgsProduct({{0, 4, 8, 12}, {100, 60, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace
