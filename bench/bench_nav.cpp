/*
 * Times building a nav mesh for a made-up city, and updating one agent sent across that city. The
 * build runs anew in each iteration, while the agent's mesh is fetched once, before its timed
 * loop.
 */
#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"

using namespace k9;

namespace {

// A city of 8 x 8 blocks, 40 m apart, with streets between them.
NavMeshInput City() {
    NavMeshInput in;
    in.AddQuad({0, 0, 0}, 340, 340);
    // Centres run from -4 * 40 + 20 = -140 to 3 * 40 + 20 = 140; 26 m boxes leave 14 m streets.
    for (int x = -4; x < 4; ++x)
        for (int z = -4; z < 4; ++z) in.AddBox({x * 40 + 20, 6, z * 40 + 20}, {26, 12, 26});
    return in;
}

void BM_NavMeshBuildCity(benchmark::State& state) {
    NavMeshInput in = City();
    for (auto _ : state) {
        auto mesh = NavMesh::Build(in);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_NavMeshBuildCity)->Unit(benchmark::kMillisecond);

void BM_NavAgentUpdate(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    NavSystem::Get().SetNavMesh(NavMesh::GetOrBuild(City()));
    Scene& s = engine.NewEmptyScene();
    GameObject* dog = s.CreateObject("dog");
    dog->transform.SetPosition({0, 0, 0});
    auto* agent = dog->AddComponent<NavMeshAgent>();
    agent->speed = 5;
    engine.Step(1 / 60.f);
    bool flip = false;
    int frames = 0;
    for (auto _ : state) {
        // Pass 0 sets the first destination; every 600 passes the agent is sent to the opposite
        // corner.
        if (frames++ % 600 == 0) {
            flip = !flip;
            agent->SetDestination(flip ? Vec3(140, 0, 140) : Vec3(-140, 0, -140));
        }
        NavSystem::Get().PhysicsUpdate();
    }
}
BENCHMARK(BM_NavAgentUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
