#pragma once
// The content of the 15 missions: who stands where around each level's
// checkpoint, who walks which path, the triggers and the scripts, and which
// path events call them. Each mission plays out along the street its
// checkpoint stands on, in the part of the city the level data put it.
#include "engine/core/core.h"

namespace game {
class UIScript;
}

namespace game::levels {

enum class MissionKind { FleeingKidnapper, Hostage, ArmedPair, Gunman, Bomber, DrugDealers, Gang, Wolves };

// Levels 0..6 come back eight levels later; 7 is the wolves.
MissionKind KindOf(int level);
// Levels 8 and up: farther, faster, more people in the way.
inline bool SecondRound(int level) { return level >= 8; }

// Fills every level root under the controller's LevelsParent with its
// mission, and adds the scene-wide pieces: the shot rules wired to the on-foot
// rig and the arrow that points at the dog. A second call changes nothing.
void BuildMissions(k9::Scene& scene, UIScript& ui);

// One level root, whose "DestinationPoint" child already stands where the
// level data put it. `bikeStart` sets how long the ride there takes, which
// the timed events allow for.
void BuildLevelContent(k9::GameObject* levelRoot, int level, const k9::Vec3& bikeStart);

// Seconds from OK to the player's arrival at the checkpoint when riding behind the dog.
float ExpectedArrival(const k9::Vec3& bikeStart, const k9::Vec3& checkpoint);

}  // namespace game::levels
