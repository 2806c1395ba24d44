#pragma once
// Moving kit characters through the city: slide along solid colliders instead
// of passing through them, and line-of-sight tests for the enemies' guns.
#include "engine/core/core.h"

namespace k9::kits {

// Moves `body` by `delta`, sliding along solid colliders; returns the movement made.
Vec3 MoveCharacter(GameObject& body, const Vec3& delta, float radius);
// True when nothing solid stands between the two points (colliders of the two
// given objects and their children do not block).
bool LineOfSight(const Vec3& from, const Vec3& to, const GameObject* self, const GameObject* target);

}  // namespace k9::kits
