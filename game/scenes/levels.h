#pragma once
// The content of the 15 missions: each level root is filled by its mission
// (game/missions/), along the street its checkpoint stands on, in the part of
// the city the level data put it.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {
class UIScript;
}

namespace game::levels {

// Fills every level root under the controller's LevelsParent with its
// mission, in the place `places` names for it ("market", "park"...; empty or
// missing: the plain street), and adds the scene-wide pieces: the shot rules
// wired to the on-foot rig and the arrow that points at the dog. A second call
// changes nothing.
void BuildMissions(k9::Scene& scene, UIScript& ui, const std::vector<std::string>& places = {});

// One level root, whose "DestinationPoint" child already stands where the
// level data put it. `bikeStart` sets how long the ride there takes, which
// the timed events allow for.
void BuildLevelContent(k9::GameObject* levelRoot, int level, const k9::Vec3& bikeStart, const std::string& place = {});

// Seconds from OK to the player's arrival at the checkpoint when riding behind the dog.
float ExpectedArrival(const k9::Vec3& bikeStart, const k9::Vec3& checkpoint);

}  // namespace game::levels
