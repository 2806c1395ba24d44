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

// The light and air of a level: its time of day sets every field, and the
// level's data may then change any of them.
struct LevelLook {
    std::string time = "noon";                   // morning, noon, dusk or night
    k9::Vec3 sunDirection{-0.3f, -1.0f, 0.45f};  // the way the light travels
    k9::Color sunColor{1, 1, 1, 1};
    float sunIntensity = 1.0f;
    k9::Color skyTop{0.25f, 0.45f, 0.8f, 1};
    k9::Color skyHorizon{0.7f, 0.8f, 0.9f, 1};
    k9::Color fogColor{0.7f, 0.8f, 0.9f, 1};
    float fogStart = 60.0f;
    float fogEnd = 260.0f;
    k9::Color ambient{0.38f, 0.40f, 0.45f, 1};
    bool streetLights = false;  // lamps and lit windows glow

    // The built-in look of a time of day; an unknown name gets noon.
    static LevelLook Preset(const std::string& time);
    static bool KnownTime(const std::string& time);
};

struct LevelEntry {
    std::string objective;
    int reward = 0;
    Placement bikeStart;
    Placement dogStart;
    Placement checkpoint;
    LevelLook look;
    // The place built at the checkpoint ("market", "park", ...); empty: the plain street.
    std::string place;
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
