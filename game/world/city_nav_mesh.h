#pragma once
// The dogs' navigation mesh for the city: the streets and the pavements are
// walkable, the buildings and parked vehicles are carved out. It is read from
// the built city itself, so it always matches what the player sees, and built
// while the gameplay scene is put together on the loader's thread. Built meshes
// are kept for the process, so a restart finds it ready.
#include <memory>

#include "engine/core/core.h"
#include "engine/nav/nav_mesh.h"

namespace game::world {

inline constexpr const char* kNavMeshObjectName = "NavMesh";

// Walkable surfaces and obstacles of a city built by game::city::Build under
// `cityRoot`, plus the solid parts of the level's place (a stadium on an open
// block must be walked round, not through), when there is one.
k9::NavMeshInput CityNavMeshInput(const k9::GameObject& cityRoot, const k9::GameObject* place = nullptr);

// Builds (or finds) the mesh of the city and the level's place and adds the
// object that hands it to the navigation system when the scene starts. Safe on
// the loader's worker thread.
std::shared_ptr<k9::NavMesh> AddNavMeshToScene(k9::Scene& scene, const k9::GameObject& cityRoot,
                                               const k9::GameObject* place = nullptr);

}  // namespace game::world
