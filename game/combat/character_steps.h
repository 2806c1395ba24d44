#pragma once
// The small steps every mission script is made of: animation bools, path
// followers, child objects, and the two outcome requests to the level
// controller. Missing parts are skipped, so a half-built level misbehaves
// instead of crashing.
#include <string>
#include "game/missions/fail_reason.h"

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
// Pauses it with no resume delay and switches it off: the fleeing criminal stays where he fell.
void HaltPath(k9::GameObject* go);
// Stops it for good.
void StopPath(k9::GameObject* go);
bool IsDead(const k9::GameObject* go);

// A mission character shot dead: the pose falls, the body (a box for wolves)
// stops taking hits, the state says so.
void Kill(k9::GameObject* go, bool boxBody = false);
// Then the death effect (its first child) and the death sound.
void Finish(k9::GameObject* go);

void RequestSuccess();
// The reason is what the failure dialog tells the player.
void RequestFailure(missions::FailReason reason);

}  // namespace game
