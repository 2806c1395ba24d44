#include <benchmark/benchmark.h>

#include "engine/core/core.h"
#include "engine/nav/nav_agent.h"
#include "game/scenes/city.h"
#include "game/world/city_nav_mesh.h"

using namespace k9;

namespace {

// The navigation input of the city the missions play in, read from the built city.
const NavMeshInput& RealCity() {
    static const NavMeshInput input = [] {
        Scene scene("Build");
        GameObject* city = scene.CreateObject("Environment_Template");
        game::city::Build(city, game::city::Palette::Make());
        return game::world::CityNavMeshInput(*city);
    }();
    return input;
}

void BM_CityNavMeshBuild(benchmark::State& state) {
    Log::SetStderr(false);
    const NavMeshInput& in = RealCity();
    for (auto _ : state) {
        auto mesh = NavMesh::Build(in);
        benchmark::DoNotOptimize(mesh);
    }
}
BENCHMARK(BM_CityNavMeshBuild)->Unit(benchmark::kMillisecond);

// One dog running between two far corners of the city, a new destination now and then.
void BM_CityDogAgentUpdate(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    NavSystem::Get().SetNavMesh(NavMesh::GetOrBuild(RealCity()));
    Scene& s = engine.NewEmptyScene();
    GameObject* dog = s.CreateObject("DalmatianLP");
    dog->transform.SetPosition({0, 0, -84});
    auto* agent = dog->AddComponent<NavMeshAgent>();
    agent->speed = 8.5f;
    engine.Step(1 / 60.f);
    Time::deltaTime = 1 / 60.f;
    const Vec3 goals[] = {{50, 0, 25}, {-100, 0, 90}, {100, 0, -100}, {-50, 0, -25}};
    int frames = 0, goal = 0;
    for (auto _ : state) {
        if (frames++ % 600 == 0) agent->SetDestination(goals[goal++ % 4]);
        NavSystem::Get().PhysicsUpdate();
    }
}
BENCHMARK(BM_CityDogAgentUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
