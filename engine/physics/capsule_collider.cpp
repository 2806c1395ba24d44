/*
 * Places the capsule in the world as two cap centres and a radius.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace k9 {

WorldShape CapsuleCollider::ShapeAt(const Pose& pose) const {
    int axis = std::clamp(direction, 0, 2);
    Vec3 s = glm::abs(pose.scale);
    // The larger cross scale wins, keeping the caps round.
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    float r = radius * across;
    // Height 2 and radius 0.5 give 0.5; short capsules stop at 0, a sphere.
    float half = std::max(0.0f, 0.5f * height * s[axis] - r);
    Vec3 local(0);
    local[axis] = 1;
    Vec3 up = pose.rotation * local;
    Vec3 c = ShapeCenter(pose, center);
    return WorldShape::Capsule(c - up * half, c + up * half, r);
}

}  // namespace k9
