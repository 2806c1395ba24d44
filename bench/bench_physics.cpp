#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/physics_workload.h"
#include "engine/core/core.h"
#include "engine/physics/physics.h"

namespace k9 {
namespace {

// Whole frames of the shared triggers workload, after the same 60 warm-up frames.
void BM_TriggersFrame(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    bench::TriggersWorkload w(engine, int(state.range(0)));
    for (int i = 0; i < 60; ++i) w.Frame();
    long before = w.events();
    for (auto _ : state) w.Frame();
    state.counters["events_per_frame"] = double(w.events() - before) / double(state.iterations());
    state.counters["overlaps"] = double(w.overlaps());
}
BENCHMARK(BM_TriggersFrame)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A city of 2,000 buildings on a 40 x 50 block grid with 10 m streets; rays
// leave from the streets at eye height, level to a little upward, so some
// cross many blocks or clear the roofs altogether.
struct City {
    Engine engine;
    std::vector<Vec3> origins, directions;

    City() {
        Log::SetStderr(false);
        Scene& s = engine.NewEmptyScene("city");
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int x = 0; x < 40; ++x)
            for (int z = 0; z < 50; ++z) {
                GameObject* b = s.CreateObject("building");
                float h = 10 + 50 * unit(rng);
                b->transform.localPosition = {x * 30.0f, h * 0.5f, z * 30.0f};
                b->transform.SetEulerAngles({0, unit(rng) < 0.2f ? 15.0f : 0.0f, 0});
                b->AddComponent<BoxCollider>()->size = {16 + 4 * unit(rng), h, 16 + 4 * unit(rng)};
            }
        engine.Step(1 / 60.f);
        for (int i = 0; i < 1000; ++i) {
            // In the middle of a street, between two blocks.
            float along = unit(rng) * 1170, across = 15 + 30 * std::floor(unit(rng) * 39);
            origins.push_back(i % 2 ? Vec3(across, 1.5f, along) : Vec3(along, 1.5f, across));
            float yaw = unit(rng) * 6.2831853f, pitch = (unit(rng) * 25 - 5) * kDeg2Rad;
            directions.push_back({std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)});
        }
    }
};

void CityCasts(benchmark::State& state, float radius) {
    City city;
    long hits = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < city.origins.size(); ++i) {
            RaycastHit hit;
            bool got = radius > 0 ? Physics::SphereCast(city.origins[i], radius, city.directions[i], hit, 1000)
                                  : Physics::Raycast(city.origins[i], city.directions[i], hit, 1000);
            hits += got;
            benchmark::DoNotOptimize(hit);
        }
    }
    double casts = double(state.iterations()) * double(city.origins.size());
    state.counters["us_per_cast"] =
        benchmark::Counter(casts / 1e6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["hit_share"] = double(hits) / casts;
}

// 1,000 casts an iteration.
void BM_Raycast1000City2000(benchmark::State& state) { CityCasts(state, 0.0f); }
void BM_SphereCast1000City2000(benchmark::State& state) { CityCasts(state, 0.3f); }
BENCHMARK(BM_Raycast1000City2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SphereCast1000City2000)->Unit(benchmark::kMicrosecond);

// The on-foot player's per-frame move through the same city at a run.
void BM_MoveAndSlideCity(benchmark::State& state) {
    City city;
    size_t i = 0;
    Vec3 pos = city.origins[0];
    for (auto _ : state) {
        const Vec3& d = city.directions[i++ % city.directions.size()];
        pos = Physics::MoveAndSlide(nullptr, pos, 0.3f, 1.8f, Vec3(d.x, 0, d.z) * 0.1f);
        benchmark::DoNotOptimize(pos);
    }
}
BENCHMARK(BM_MoveAndSlideCity)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace k9
