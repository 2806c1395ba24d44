/*
 * Turns a level number into the one Mission that holds its rules and its content. The first lookup
 * builds the missions of every level together and keeps them until the program ends, so a returned
 * reference stays good across level changes. The missions are handed out const, so what changes
 * during play has to live elsewhere. BuildLevel wraps each mission's own Build, which runs second.
 */
#include "game/missions/mission.h"

#include <array>
#include <memory>

#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "game/level/general.h"
#include "game/missions/armed_enemies.h"
#include "game/missions/bomber.h"
#include "game/missions/drug_dealers.h"
#include "game/missions/fleeing_kidnapper.h"
#include "game/missions/gunman.h"
#include "game/missions/hostage.h"
#include "game/missions/wolves.h"

namespace game::missions {

namespace {

constexpr int kLevels = 15;

// Levels 0..6 come back eight levels later; 7 is the wolves.
std::unique_ptr<Mission> Make(int level) {
    // Needs its own test: 7 % 8 is 7, which the switch would send to default as a Gang. That
    // default is left with remainder 6, levels 6 and 14.
    if (level == 7) return std::make_unique<Wolves>(level);
    switch (level % 8) {
        case 0: return std::make_unique<FleeingKidnapper>(level);
        case 1: return std::make_unique<Hostage>(level);
        case 2: return std::make_unique<ArmedPair>(level);
        case 3: return std::make_unique<Gunman>(level);
        case 4: return std::make_unique<Bomber>(level);
        case 5: return std::make_unique<Dealers>(level);
        default: return std::make_unique<Gang>(level);
    }
}

}  // namespace

const Mission& ForLevel(int level) {
    static const std::array<std::unique_ptr<Mission>, kLevels> missions = [] {
        std::array<std::unique_ptr<Mission>, kLevels> all;
        for (int i = 0; i < kLevels; ++i) all[size_t(i)] = Make(i);
        return all;
    }();
    // Has level -1, so secondRound() is false and the base class's empty handlers answer.
    static const Mission none(-1);
    return level >= 0 && level < kLevels ? *missions[size_t(level)] : none;
}

void RunningKidnapperShot(const CharacterShot& shot, k9::GameObject* runner) {
    if (shot.tag != kTagKidnapper) return;
    k9::Log::Info("Kidnapper Gone...");
    Kill(shot.struck);
    HaltPath(runner);
    Finish(shot.struck);
    RequestSuccess();
}

void Mission::BuildLevel(const Stage& stage) const {
    // The place first: the people stand in front of it, and the level's nav mesh carves out its solids.
    places::Build(stage.root, stage.place, {stage.site.cp, stage.site.along, stage.site.side});
    Build(stage);
}

const Mission& Current() { return ForLevel(General::CurrentLevel); }

}  // namespace game::missions
