/*
 * Advances an orbit camera by one frame, changing the caller's angles and speeds through the
 * references in OrbitState.
 */
#include "game/world/orbit_step.h"

#include <algorithm>

namespace game::world {

float ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

void OrbitStep(k9::Transform& camera, const k9::Vec3& target, OrbitState s, const OrbitLimits& l, float dt) {
    s.rotationYAxis += s.velocityX;
    s.rotationXAxis = ClampAngle(s.rotationXAxis - s.velocityY, l.yMinLimit, l.yMaxLimit);
    k9::Quat r = k9::QuatFromEuler({s.rotationXAxis, s.rotationYAxis, 0});
    camera.SetRotation(r);
    camera.SetPosition(target + r * k9::Vec3(0, 0, -l.distance));
    // At dt 0.02 and smoothTime 2 this keeps 0.96 of the speed; the cap at 1 stops a long frame
    // reversing it.
    const float keep = 1 - std::min(1.0f, dt * l.smoothTime);
    s.velocityX *= keep;
    s.velocityY *= keep;
}

}  // namespace game::world
