#pragma once
// What one level asks of the player. The level number picks one Mission once;
// everything that differs between the kinds of mission is asked of it: what a
// shot at each tag means, whom the dog hunts, whether the checkpoint wakes armed
// men, what happens when the player confirms the objective, what the level root
// holds, and what the bot must do to win or lose it.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/missions/street_site.h"
#include "game/scenes/places.h"

namespace k9::kits {
class Weapon;
}

namespace game::missions {

enum class Kind { None, FleeingKidnapper, Hostage, ArmedPair, Gunman, Bomber, DrugDealers, Gang, Wolves };

// A first cast of the player's gun that struck a mission character.
struct CharacterShot {
    k9::kits::Weapon& weapon;
    k9::GameObject* struck;
    const std::string& tag;
};

// Where a mission is built: its level root, the street its checkpoint stands
// on, the seconds the ride there takes, which the timed events allow for, and
// the place the level data sets it in (one kind of mission plays in a
// different place in each round).
struct Stage {
    k9::GameObject* root;
    Site site;
    float arrival;
    places::Place place = places::Place::None;
};

// What the bot does on foot to win the mission, and which ways of losing it exist.
struct BotPlan {
    std::vector<std::string> winTargets;       // tags shot at, nearest first; "Flesh" means the armed men
    std::vector<std::string> carelessTargets;  // a shot at these fails it; empty when no careless shot does
    bool lostByWaiting = false;                // a scripted event ends it if nobody acts
    bool armedMenShoot = false;                // the player can be killed
};

class Mission {
public:
    explicit Mission(int level) : level_(level) {}
    virtual ~Mission() = default;
    Mission(const Mission&) = delete;
    Mission& operator=(const Mission&) = delete;

    int level() const { return level_; }
    // Levels 8 and up: farther, faster, more people in the way.
    bool secondRound() const { return level_ >= 8; }

    virtual Kind kind() const { return Kind::None; }
    // The character rule: a tag the mission does not name leaves the character standing.
    virtual void OnCharacterShot(const CharacterShot&) const {}
    // After a flesh hit on one of the armed men (its death already recorded).
    virtual void OnFleshHit() const {}
    // The tag of the criminal the dog hunts after the checkpoint; none keeps it at the checkpoint.
    virtual const char* HuntedTag() const { return nullptr; }
    virtual bool WakesArmedEnemies() const { return false; }
    // The player pressed OK on the objective.
    virtual void OnObjectiveConfirmed() const {}
    // Fills the level root: the stage's place around the checkpoint, then Build.
    void BuildLevel(const Stage& stage) const;
    // The people, paths, triggers and scripts.
    virtual void Build(const Stage&) const {}
    virtual BotPlan Bot() const { return {}; }

private:
    int level_;
};

// The rule of the missions where the kidnapper runs (the fleeing kidnapper,
// the gunman): a shot at him kills him where he stands, holding `runner`'s
// path, and wins the level; any other tag leaves the character standing.
void RunningKidnapperShot(const CharacterShot& shot, k9::GameObject* runner);

// The mission of a level; a level outside the 15 gets one that does nothing.
const Mission& ForLevel(int level);
// The mission of the level being played (General::CurrentLevel).
const Mission& Current();

}  // namespace game::missions
