#include "game/level/level_table.h"

#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "game/level/saved_keys.h"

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

bool ReadPlacement(const json& j, Placement& out) {
    if (!j.is_object()) return false;
    auto pos = j.find("position");
    if (pos == j.end() || !pos->is_array() || pos->size() != 3) return false;
    for (const auto& v : *pos)
        if (!v.is_number()) return false;
    auto yaw = j.find("yaw");
    if (yaw != j.end() && !yaw->is_number()) return false;
    out.position = {(*pos)[0].get<float>(), (*pos)[1].get<float>(), (*pos)[2].get<float>()};
    out.yaw = yaw == j.end() ? 0.0f : yaw->get<float>();
    return true;
}

// One entry; on a bad field the whole entry keeps its built-in values so a
// level never mixes a start point from the file with a checkpoint from code.
void ReadEntry(const json& j, int index, LevelEntry& entry) {
    LevelEntry read = entry;
    const char* bad = nullptr;
    if (!j.is_object()) bad = "entry";
    else if (!j.contains("objective") || !j["objective"].is_string()) bad = "objective";
    else if (!j.contains("reward") || !j["reward"].is_number_integer() || j["reward"].get<int>() < 0) bad = "reward";
    else if (!j.contains("bikeStart") || !ReadPlacement(j["bikeStart"], read.bikeStart)) bad = "bikeStart";
    else if (!j.contains("dogStart") || !ReadPlacement(j["dogStart"], read.dogStart)) bad = "dogStart";
    else if (!j.contains("checkpoint") || !ReadPlacement(j["checkpoint"], read.checkpoint)) bad = "checkpoint";
    if (bad) {
        k9::Log::Error("{}: level {} has a missing or malformed \"{}\"; using the built-in level", kLevelsFile, index, bad);
        return;
    }
    read.objective = j["objective"].get<std::string>();
    read.reward = j["reward"].get<int>();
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

void ReadFloat(const json& doc, const char* key, float minValue, float& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_number() || it->get<float>() < minValue) {
        k9::Log::Error("{}: \"{}\" must be a number of at least {}; keeping {}", kTuningFile, key, minValue, out);
        return;
    }
    out = it->get<float>();
}

void ReadTuning(GameplayTuning& tuning) {
    auto doc = k9::Assets::LoadJsonFile(kTuningFile);
    if (!doc || !doc->is_object()) {
        k9::Log::Error("{} is unusable; the gameplay scene uses its built-in tuning", kTuningFile);
        return;
    }
    ReadFloat(*doc, "letterPause", 0.0f, tuning.letterPause);
    ReadFloat(*doc, "loadingTime", 0.0f, tuning.loadingTime);
    ReadFloat(*doc, "startTime", 0.0f, tuning.startTime);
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
