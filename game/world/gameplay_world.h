#pragma once
// What this folder adds to the gameplay scene, in one call made at the end of
// its build (on the loader's thread): the three dogs' AnimalAI in place of the
// level controller's chase list, the traffic, the fountain and the partner dog
// of the park level. The navigation mesh comes once the level's place stands
// (AddNavMeshToScene).
#include "engine/core/core.h"
#include "game/level/level_table.h"
#include "game/world/police_dog.h"

namespace game {
class UIScript;
}

namespace game::world {

void AddWorldToGameplay(k9::Scene& scene, UIScript& ui, const LevelTable& table, const DogTuning& dogs = {});

// Points no vehicle may start near: every level's bike and dog start and its checkpoint.
std::vector<k9::Vec3> KeepClearPoints(const LevelTable& table);

}  // namespace game::world
