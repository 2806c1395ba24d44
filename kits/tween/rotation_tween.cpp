/*
 * Turns the object each frame about its own normalised axis, renormalising against rounding drift;
 * a near-zero axis does nothing.
 */
#include "kits/tween/rotation_tween.h"

namespace k9::kits {

void RotationTween::Update() {
    float len = glm::length(axis);
    if (len < 1e-6f) return;
    Quat step = glm::angleAxis(degreesPerSecond * Time::deltaTime * kDeg2Rad, axis / len);
    transform().localRotation = glm::normalize(transform().localRotation * step);
}

}  // namespace k9::kits
