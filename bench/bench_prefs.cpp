#include <benchmark/benchmark.h>

#include "bench/temp_dir.h"
#include "engine/prefs/prefs.h"

namespace k9 {
namespace {

// The main menu's per-frame settings work on a real file-backed store.
// dragging: the sliders change every frame, so a flush lands every 15 frames;
// otherwise the menu rewrites the values it already has.
void MenuFrame(benchmark::State& state, bool dragging) {
    bench::TempDir dir("k9-bench-prefs");
    if (!dir.ok() || !Prefs::Open(dir.path())) {
        state.SkipWithError("cannot open a file-backed store");
        return;
    }
    float volume = 0.5f;
    int flushes = 0;
    for (auto _ : state) {
        if (dragging) volume = volume < 1.0f ? volume + 1e-4f : 0.0f;
        Prefs::SetFloat("Volume", volume);
        Prefs::SetFloat("Music", volume * 0.5f);
        const bool pending = Prefs::PendingWrites() > 0;
        Prefs::Tick(1.0 / 60.0);
        flushes += pending && Prefs::PendingWrites() == 0;  // the tick wrote what was waiting
    }
    state.counters["flushes"] = flushes;
    Prefs::Close();
}

void BM_PrefsMenuFrameDragging(benchmark::State& state) { MenuFrame(state, true); }
void BM_PrefsMenuFrameIdle(benchmark::State& state) { MenuFrame(state, false); }

BENCHMARK(BM_PrefsMenuFrameDragging)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PrefsMenuFrameIdle)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace k9
