#pragma once
// The dogs' navigation mesh for the city: the streets and the pavements are
// walkable, the buildings, parked vehicles and the level's place's solid pieces
// are carved out. It is read from
// the built city itself, so it always matches what the player sees, and built
// while the gameplay scene is put together on the loader's thread. Built meshes
// are kept for the process, so a restart finds it ready.
#include <memory>

#include "engine/core/core.h"
#include "engine/nav/nav_mesh.h"

namespace game::world {

inline constexpr const char* kNavMeshObjectName = "NavMesh";

// Walkable surfaces and obstacles of a city built by game::city::Build under
// `cityRoot`, with the solid pieces (box colliders) under `place` carved out
// too: the level's market stalls, fountain or school stand on open, walkable blocks.
k9::NavMeshInput CityNavMeshInput(const k9::GameObject& cityRoot, const k9::GameObject* place = nullptr);

// Builds (or finds) the mesh of the city and the level's place, and adds the
// object that hands it to the navigation system when the scene starts. Safe on
// the loader's worker thread.
std::shared_ptr<k9::NavMesh> AddNavMeshToScene(k9::Scene& scene, const k9::GameObject& cityRoot,
                                               const k9::GameObject* place = nullptr);

}  // namespace game::world
