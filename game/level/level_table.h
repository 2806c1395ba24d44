#pragma once
// What the 15 missions are made of, read from the shipped data: objective
// text, coin reward, where the bike and the dog start and where the mission's
// checkpoint stands; plus the tuning of the level controller. A missing or
// broken file logs an error and the built-in values are used, so the gameplay
// scene always builds. Safe to call from the scene loader's worker thread.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace game {

struct Placement {
    k9::Vec3 position{0, 0, 0};
    float yaw = 0;  // degrees about +y; 0 faces +z
    k9::Quat Rotation() const { return k9::QuatFromEuler({0, yaw, 0}); }
};

struct LevelEntry {
    std::string objective;
    int reward = 0;
    Placement bikeStart;
    Placement dogStart;
    Placement checkpoint;
};

struct GameplayTuning {
    float letterPause = 0.03f;  // seconds after each typed letter of the objective
    float loadingTime = 2.0f;   // seconds for the loading bar to fill
    float startTime = 0;        // the elapsed-time display starts here
};

struct LevelTable {
    std::vector<LevelEntry> levels;  // always kLevelCount entries
    GameplayTuning tuning;

    static LevelTable BuiltIn();
    // levels/levels.json and tuning/gameplay.json under the asset root.
    static LevelTable Load();
};

}  // namespace game
