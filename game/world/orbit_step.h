#pragma once
// The shared part of the two orbit cameras: wrap and clamp the pitch, place
// the camera behind its target along its view, and let the turning speeds die
// away.
#include "engine/core/core.h"

namespace game::world {

// One wrap by a full turn at most, then a clamp to [min, max].
float ClampAngle(float angle, float min, float max);

// The camera's side of an orbit: its angles (degrees) and turning speeds (degrees per frame).
struct OrbitState {
    float& rotationYAxis;
    float& rotationXAxis;
    float& velocityX;
    float& velocityY;
};

struct OrbitLimits {
    float distance;
    float yMinLimit;
    float yMaxLimit;
    float smoothTime;
};

// Turns by the speeds, poses `camera` about `target` and damps the speeds for frame time dt.
void OrbitStep(k9::Transform& camera, const k9::Vec3& target, OrbitState s, const OrbitLimits& l, float dt);

}  // namespace game::world
