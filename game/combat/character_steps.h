#pragma once
// The small steps every mission script is made of: animation bools, path
// followers, child objects, and the two outcome requests to the level
// controller. Missing parts are skipped, so a half-built level misbehaves
// instead of crashing.
#include "game/level/fail_reason.h"
#include <string>

#include "engine/core/core.h"

namespace k9::kits {
class SplineFollower;
}

namespace game {

void SetAnimBool(k9::GameObject* go, const std::string& name, bool value);
k9::kits::SplineFollower* FollowerOf(k9::GameObject* go);
void ActivateChild(k9::GameObject* go, int index);
// Pauses the object's path follower with no resume delay.
void PausePath(k9::GameObject* go);
bool IsDead(const k9::GameObject* go);

void RequestSuccess();
void RequestFailure(FailReason reason);

}  // namespace game
