#include "game/level/level_table.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "game/level/saved_keys.h"
#include "game/scenes/city.h"

namespace game {

namespace {

using nlohmann::json;

constexpr const char* kLevelsFile = "levels/levels.json";
constexpr const char* kTuningFile = "tuning/gameplay.json";

// The mission kind of each level decides the fallback objective.
const char* const kFallbackObjectives[] = {
    "Follow your dog to the kidnapper and shoot him before he escapes.",
    "Follow your dog to the hostage. Shoot the kidnapper, not the hostage or the police.",
    "Follow your dog and take down both armed robbers.",
    "Follow your dog and stop the gunman who is running away.",
    "Follow your dog and shoot the suicide bomber before he reaches his target.",
    "Follow your dog and shoot both armed dealers. Do not hit the bystanders.",
    "Follow your dog and take down all three armed gangsters.",
    "Follow your dog to the park and shoot three wolves. Do not hit the people.",
};

// Anything placed past this from the city's centre is off the map.
constexpr float kMapReach = city::kCityHalfExtent + city::kStreetPitch;
constexpr float kMinHeight = -10.0f, kMaxHeight = 50.0f;
constexpr float kMaxYaw = 720.0f;

// Why a placement cannot be used ("position[2] ..."), or nothing when it can.
std::optional<std::string> ReadPlacement(const json& j, Placement& out) {
    if (!j.is_object()) return "must be an object";
    auto pos = j.find("position");
    if (pos == j.end() || !pos->is_array() || pos->size() != 3) return "needs \"position\": [x, y, z]";
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
        const float reach = i == 1 ? kMaxHeight : kMapReach;
        const float low = i == 1 ? kMinHeight : -kMapReach;
        auto v = k9::NumberIn((*pos)[i], low, reach);
        if (!v) return fmt::format("position[{}] must be a number from {} to {} (inside the map)", i, low, reach);
        xyz[i] = float(*v);
    }
    float yaw = 0;
    if (auto it = j.find("yaw"); it != j.end()) {
        auto v = k9::NumberIn(*it, -kMaxYaw, kMaxYaw);
        if (!v) return fmt::format("yaw must be a number of degrees from {} to {}", -kMaxYaw, kMaxYaw);
        yaw = float(*v);
    }
    out.position = {xyz[0], xyz[1], xyz[2]};
    out.yaw = yaw;
    return std::nullopt;
}

// One entry; on a bad field the whole entry keeps its built-in values so a
// level never mixes a start point from the file with a checkpoint from code.
void ReadEntry(const json& j, int index, LevelEntry& entry) {
    LevelEntry read = entry;
    std::string bad, why;
    if (!j.is_object()) {
        bad = "entry", why = "must be an object";
    } else if (!j.contains("objective") || !j["objective"].is_string()) {
        bad = "objective", why = "must be a text";
    } else if (auto reward = j.contains("reward") ? k9::IntegerIn(j["reward"], 0, keys::kMaxReward) : std::nullopt; !reward) {
        bad = "reward", why = fmt::format("must be a whole number from 0 to {}", keys::kMaxReward);
    } else {
        read.reward = int(*reward);
        for (auto [name, place] : {std::pair{"bikeStart", &read.bikeStart}, {"dogStart", &read.dogStart}, {"checkpoint", &read.checkpoint}}) {
            auto it = j.find(name);
            auto problem = it == j.end() ? std::optional<std::string>("is missing") : ReadPlacement(*it, *place);
            if (problem) {
                bad = name, why = *problem;
                break;
            }
        }
    }
    if (!bad.empty()) {
        k9::Log::Error("{}: level {} \"{}\" {}; using the built-in level", kLevelsFile, index, bad, why);
        return;
    }
    read.objective = j["objective"].get<std::string>();
    entry = std::move(read);
}

void ReadLevels(LevelTable& table) {
    auto doc = k9::Assets::LoadJsonFile(kLevelsFile);
    if (!doc) {
        k9::Log::Error("{} is unusable; the gameplay scene uses its built-in levels", kLevelsFile);
        return;
    }
    auto list = doc->find("levels");
    if (list == doc->end() || !list->is_array()) {
        k9::Log::Error("{} has no \"levels\" list; the gameplay scene uses its built-in levels", kLevelsFile);
        return;
    }
    int count = int(list->size());
    if (count != keys::kLevelCount)
        k9::Log::Error("{} lists {} levels instead of {}; the rest are built-in", kLevelsFile, count, keys::kLevelCount);
    for (int i = 0; i < keys::kLevelCount && i < count; ++i) ReadEntry((*list)[size_t(i)], i, table.levels[size_t(i)]);
}

void ReadTuning(GameplayTuning& tuning) {
    auto doc = k9::Assets::LoadJsonFile(kTuningFile);
    if (!doc || !doc->is_object()) {
        k9::Log::Error("{} is unusable; the gameplay scene uses its built-in tuning", kTuningFile);
        return;
    }
    // Durations past a few seconds would hold the objective's typing or the
    // loading bar for ever.
    k9::JsonFields fields(kTuningFile);
    fields.Number(*doc, "letterPause", 0.0f, 1.0f, tuning.letterPause);
    fields.Number(*doc, "loadingTime", 0.0f, 10.0f, tuning.loadingTime);
    fields.Number(*doc, "startTime", 0.0f, 86400.0f, tuning.startTime);
}

}  // namespace

LevelTable LevelTable::BuiltIn() {
    LevelTable table;
    table.levels.resize(keys::kLevelCount);
    for (int i = 0; i < keys::kLevelCount; ++i) {
        LevelEntry& e = table.levels[size_t(i)];
        // Levels 0..6 come back eight levels later; 7 is the wolves.
        int kind = i == 7 ? 7 : i % 8;
        e.objective = kFallbackObjectives[kind];
        e.reward = 250 + i * 250;
        // Start on the south avenue, finish two blocks north; both on streets.
        float x = float((i % 5) - 2) * 50.0f;
        e.bikeStart = {{x, 0, -90}, 0};
        e.dogStart = {{x, 0, -84}, 0};
        e.checkpoint = {{x, 0, 10.0f + float(i % 3) * 20.0f}, 0};
    }
    return table;
}

LevelTable LevelTable::Load() {
    LevelTable table = BuiltIn();
    ReadLevels(table);
    ReadTuning(table.tuning);
    return table;
}

}  // namespace game
