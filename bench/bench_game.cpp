// Whole-game figures: one gameplay frame per mission kind, loading the gameplay
// scene (first load with its nav mesh, then a restart), and start-up to the
// first main-menu frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/bench_engine.h"
#include "bench/temp_dir.h"
#include "engine/core/core.h"
#include "engine/nav/nav_mesh.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_system.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct Quiet {
    Quiet() {
        k9::Log::SetStderr(false);
        k9::Prefs::OpenInMemory();
        k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
        // As in the headless game: the rendered frame has a benchmark of its own.
        k9::RenderSystem::Get().nullRenderer().collect = false;
    }
};

// A level a few seconds after OK: traffic moving, the dog leading, walkers out.
void BM_GameplayFrame(benchmark::State& state) {
    Quiet quiet;
    bench::BenchEngine b;
    bench::PlayLevelFor(b.engine, int(state.range(0)), 8.0f);
    for (auto _ : state) b.engine.Step(kStep);
    state.SetLabel(fmt::format("level {}", state.range(0)));
}
// One level of each mission kind: flee, hostage, armed enemies, gunman, bomber, dealers, wolves.
BENCHMARK(BM_GameplayFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

void LoadGameplay(benchmark::State& state, bool firstLoad) {
    Quiet quiet;
    k9::Engine engine;
    game::RegisterScenes();
    game::General::CurrentLevel = 0;
    engine.StartScene(game::kGameplaySceneName);  // warm the caches a restart keeps
    for (auto _ : state) {
        if (firstLoad) {
            state.PauseTiming();
            k9::NavMesh::ClearCache();
            state.ResumeTiming();
        }
        engine.StartScene(game::kGameplaySceneName);
        engine.Step(kStep);  // set-up and start run in the first frame
    }
}
void BM_LoadGameplayFirst(benchmark::State& state) { LoadGameplay(state, true); }
void BM_LoadGameplayRestart(benchmark::State& state) { LoadGameplay(state, false); }
BENCHMARK(BM_LoadGameplayFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameplayRestart)->Unit(benchmark::kMillisecond);

// From nothing to the first main-menu frame: engine, build list, store, menu scene.
void BM_StartupToMainMenu(benchmark::State& state) {
    k9::Log::SetStderr(false);
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    bench::TempDir dir("k9bench-startup");
    if (!dir.ok()) {
        state.SkipWithError("cannot make a temp folder");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        dir.Clear();
        state.ResumeTiming();
        k9::Prefs::Open(dir.path());
        {
            bench::BenchEngine b;
            game::RegisterScenes();
            b.engine.StartScene(game::kMenuSceneName);
            b.engine.Step(kStep);
        }
        k9::Prefs::Close();
    }
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
