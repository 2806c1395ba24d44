/*
 * Produces a complete level table from code first and then lays two JSON files over it, so a
 * failed read leaves usable values in place. Load fixes that order: BuiltIn, ReadLevels,
 * ReadTuning. ReadLevels passes each list item to ReadEntry, which takes its start points and
 * checkpoint through ReadPlacement and its light through ReadLook. Errors are handled at different
 * grain: a bad required field rejects the whole entry, while a bad look field costs only that
 * field. The readers share no state beyond the table they are given.
 */
#include "game/level/level_table.h"

#include <nlohmann/json.hpp>

#include <iterator>
#include <optional>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "game/level/saved_keys.h"
#include "game/missions/mission.h"
#include "game/scenes/city.h"

namespace game {

namespace {

using nlohmann::json;

constexpr const char* kLevelsFile = "levels/levels.json";
constexpr const char* kTuningFile = "tuning/gameplay.json";

// The fallback objective of each kind of mission, in the order of missions::Kind.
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
// Kind::None takes the value 0, so the last kind's value equals the number of texts. A kind added
// before Wolves without a text stops the build here, where BuiltIn's `kind - 1` index would
// otherwise pick the wrong line.
static_assert(std::size(kFallbackObjectives) == size_t(missions::Kind::Wolves));

// Components may go above 1, up to 4. Alpha is not read and becomes 1. `out` is written only once
// all three values have passed.
bool ReadColor(const json& j, k9::Color& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number() || v.get<float>() < 0 || v.get<float>() > 4) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), 1};
    return true;
}

bool ReadVec(const json& j, k9::Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    // A vector of almost no length gives no direction and is refused. By then `out` is already
    // overwritten, so callers should pass a local, as ReadLook does.
    return glm::length(out) > 1e-3f;
}

// The look of one level: its time of day first, then any field the entry
// changes. A bad field is reported and keeps the time of day's value.
LevelLook ReadLook(const json& j, int index) {
    auto warn = [&](const char* field) {
        k9::Log::Error("{}: level {} has a malformed look field \"{}\"; keeping the time of day's value", kLevelsFile,
                       index, field);
    };
    if (!j.is_object()) {
        warn("look");
        return LevelLook{};
    }
    // The time has to be settled before any other field, because Preset fills the whole look and
    // would wipe out earlier changes.
    std::string time = "noon";
    if (auto t = j.find("time"); t != j.end()) {
        if (t->is_string() && LevelLook::KnownTime(t->get<std::string>())) time = t->get<std::string>();
        else warn("time");
    }
    LevelLook look = LevelLook::Preset(time);
    // An absent key is silent and keeps the preset's colour; only a key that is present and
    // malformed is reported.
    auto color = [&](const char* key, k9::Color& out) {
        if (auto it = j.find(key); it != j.end() && !ReadColor(*it, out)) warn(key);
    };
    // Both limits are inclusive, and a value outside them is dropped, not clamped.
    auto number = [&](const char* key, float lo, float hi, float& out) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number() || it->get<float>() < lo || it->get<float>() > hi) warn(key);
        else out = it->get<float>();
    };
    if (auto it = j.find("sunDirection"); it != j.end()) {
        k9::Vec3 d;
        // The vector is the way light travels, so y must be negative: a sun shining upwards from
        // below the ground is refused.
        if (ReadVec(*it, d) && d.y < 0) look.sunDirection = d;
        else warn("sunDirection");
    }
    color("sunColor", look.sunColor);
    number("sunIntensity", 0, 4, look.sunIntensity);
    color("skyTop", look.skyTop);
    color("skyHorizon", look.skyHorizon);
    color("fogColor", look.fogColor);
    number("fogStart", 0, 5000, look.fogStart);
    number("fogEnd", 0, 5000, look.fogEnd);
    // Checked after both reads, since each value can be in range while the pair is not. A noon
    // level that sets only fogStart to 300 still has the preset's fogEnd of 280, so fogEnd becomes
    // 400.
    if (look.fogEnd <= look.fogStart) {
        warn("fogEnd");
        look.fogEnd = look.fogStart + 100;
    }
    color("ambient", look.ambient);
    if (auto it = j.find("streetLights"); it != j.end()) {
        if (it->is_boolean()) look.streetLights = it->get<bool>();
        else warn("streetLights");
    }
    return look;
}

// Anything placed past this from the city's centre is off the map.
constexpr float kMapReach = city::kCityHalfExtent + city::kStreetPitch;
// Height has its own limits because the map's reach only makes sense for x and z.
constexpr float kMinHeight = -10.0f, kMaxHeight = 50.0f;
constexpr float kMaxYaw = 720.0f;

// Why a placement cannot be used ("position[2] ..."), or nothing when it can.
std::optional<std::string> ReadPlacement(const json& j, Placement& out) {
    // An empty result means success, the reverse of the bool readers above. `out` is assigned only
    // after every check, so a refused placement leaves it as it was.
    if (!j.is_object()) return "must be an object";
    auto pos = j.find("position");
    if (pos == j.end() || !pos->is_array() || pos->size() != 3) return "needs \"position\": [x, y, z]";
    float xyz[3];
    // Index 1 is the height; the other two use the map's reach on both sides of the centre.
    for (size_t i = 0; i < 3; ++i) {
        const float reach = i == 1 ? kMaxHeight : kMapReach;
        const float low = i == 1 ? kMinHeight : -kMapReach;
        auto v = k9::NumberIn((*pos)[i], low, reach);
        if (!v) return fmt::format("position[{}] must be a number from {} to {} (inside the map)", i, low, reach);
        xyz[i] = float(*v);
    }
    // Yaw is optional and a missing one faces +z, but one that is present and out of range rejects
    // the placement.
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
    // All changes go into this copy, which replaces `entry` only at the end; an early return
    // therefore leaves the built-in level whole.
    LevelEntry read = entry;
    std::string bad, why;
    if (!j.is_object()) {
        bad = "entry", why = "must be an object";
    } else if (!j.contains("objective") || !j["objective"].is_string()) {
        bad = "objective", why = "must be a text";
    } else if (auto reward = j.contains("reward") ? k9::IntegerIn(j["reward"], 0, keys::kMaxReward) : std::nullopt;
               !reward) {
        bad = "reward", why = fmt::format("must be a whole number from 0 to {}", keys::kMaxReward);
    } else {
        // `reward` was declared in the condition above and is still in scope in this branch, where
        // it is known to hold a value.
        read.reward = int(*reward);
        // Each name is paired with a pointer into the copy. The first missing or unusable
        // placement ends the loop, so one problem is reported per entry.
        for (auto [name, place] : {std::pair{"bikeStart", &read.bikeStart},
                                   {"dogStart", &read.dogStart},
                                   {"checkpoint", &read.checkpoint}}) {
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
    // Look and place are optional and come after the rejection test: a mistake in either is logged
    // but does not cost the level its objective, reward or placements.
    if (auto look = j.find("look"); look != j.end()) read.look = ReadLook(*look, index);
    if (auto place = j.find("place"); place != j.end()) {
        if (place->is_string()) read.place = place->get<std::string>();
        else k9::Log::Error("{}: level {} has a malformed \"place\"; the plain street it is", kLevelsFile, index);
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
    // find gives end() on JSON that is not an object, so a file whose top level is an array also
    // ends up in this error.
    auto list = doc->find("levels");
    if (list == doc->end() || !list->is_array()) {
        k9::Log::Error("{} has no \"levels\" list; the gameplay scene uses its built-in levels", kLevelsFile);
        return;
    }
    int count = int(list->size());
    if (count != keys::kLevelCount)
        k9::Log::Error("{} lists {} levels instead of {}; the rest are built-in", kLevelsFile, count,
                       keys::kLevelCount);
    // Stops at the shorter of the two counts. With 12 items, levels 12 and up stay built-in; items
    // beyond kLevelCount are ignored.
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

// These names must match the branches in Preset. A new time added only there would be reported as
// malformed by ReadLook and replaced with noon.
bool LevelLook::KnownTime(const std::string& time) {
    return time == "morning" || time == "noon" || time == "dusk" || time == "night";
}

// The stored `time` is one of the four known names even when the argument is not, because the last
// branch writes "noon" itself. Only dusk and night turn the street lights on; the other two keep
// the default of off.
LevelLook LevelLook::Preset(const std::string& time) {
    LevelLook l;
    if (time == "morning") {
        l.time = time;
        l.sunDirection = {0.75f, -0.45f, 0.5f};
        l.sunColor = {1.0f, 0.9f, 0.75f, 1};
        l.sunIntensity = 0.95f;
        l.skyTop = {0.42f, 0.62f, 0.9f, 1};
        l.skyHorizon = {0.93f, 0.86f, 0.78f, 1};
        // Copied once here, after the horizon is set. A level that later overrides only skyHorizon
        // keeps this fog colour.
        l.fogColor = l.skyHorizon;
        l.fogStart = 40;
        l.fogEnd = 220;
        l.ambient = {0.42f, 0.42f, 0.48f, 1};
    } else if (time == "dusk") {
        l.time = time;
        l.sunDirection = {-0.85f, -0.22f, -0.35f};
        l.sunColor = {1.0f, 0.55f, 0.3f, 1};
        l.sunIntensity = 0.9f;
        l.skyTop = {0.22f, 0.2f, 0.45f, 1};
        l.skyHorizon = {0.98f, 0.55f, 0.35f, 1};
        l.fogColor = {0.75f, 0.45f, 0.38f, 1};
        l.fogStart = 30;
        l.fogEnd = 200;
        l.ambient = {0.36f, 0.3f, 0.38f, 1};
        l.streetLights = true;
    } else if (time == "night") {
        l.time = time;
        l.sunDirection = {0.3f, -0.8f, 0.5f};
        l.sunColor = {0.55f, 0.65f, 1.0f, 1};
        l.sunIntensity = 0.35f;
        l.skyTop = {0.02f, 0.03f, 0.1f, 1};
        l.skyHorizon = {0.1f, 0.12f, 0.22f, 1};
        l.fogColor = {0.07f, 0.08f, 0.15f, 1};
        l.fogStart = 25;
        l.fogEnd = 170;
        l.ambient = {0.22f, 0.24f, 0.34f, 1};
        l.streetLights = true;
    } else {
        l.time = "noon";
        l.sunDirection = {-0.3f, -1.0f, 0.45f};
        l.sunColor = {1.0f, 0.98f, 0.92f, 1};
        l.sunIntensity = 1.0f;
        l.skyTop = {0.2f, 0.45f, 0.85f, 1};
        l.skyHorizon = {0.72f, 0.84f, 0.95f, 1};
        l.fogColor = l.skyHorizon;
        l.fogStart = 70;
        l.fogEnd = 280;
        l.ambient = {0.4f, 0.42f, 0.46f, 1};
    }
    return l;
}

// Sets objective, reward and placements for each level; the look and the place keep the defaults
// of their types.
LevelTable LevelTable::BuiltIn() {
    LevelTable table;
    table.levels.resize(keys::kLevelCount);
    for (int i = 0; i < keys::kLevelCount; ++i) {
        LevelEntry& e = table.levels[size_t(i)];
        // The level's kind of mission decides it; Kind::None has no entry.
        e.objective = kFallbackObjectives[int(missions::ForLevel(i).kind()) - 1];
        // Grows by 250 a level: 250 for index 0, 3750 for index 14.
        e.reward = 250 + i * 250;
        // Start on the south avenue, finish two blocks north; both on streets.
        float x = float((i % 5) - 2) * 50.0f;
        // x steps through -100, -50, 0, 50 and 100 and repeats every five levels; the checkpoint's
        // z cycles through 10, 30 and 50. Index 7 gives x = 0, the bike at z = -90, the dog 6
        // ahead of it at -84 and the checkpoint at 30.
        e.bikeStart = {{x, 0, -90}, 0};
        e.dogStart = {{x, 0, -84}, 0};
        e.checkpoint = {{x, 0, 10.0f + float(i % 3) * 20.0f}, 0};
    }
    return table;
}

// The table must be filled before the readers run: ReadLevels indexes into existing entries and
// does not add any.
LevelTable LevelTable::Load() {
    LevelTable table = BuiltIn();
    ReadLevels(table);
    ReadTuning(table.tuning);
    return table;
}

}  // namespace game
