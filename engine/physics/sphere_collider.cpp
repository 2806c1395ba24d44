/*
 * Places the sphere in the world; a mirroring (negative) scale counts by its magnitude.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

namespace k9 {

WorldShape SphereCollider::ShapeAt(const Pose& pose) const {
    Vec3 s = glm::abs(pose.scale);
    return WorldShape::Sphere(ShapeCenter(pose, center), radius * std::max(s.x, std::max(s.y, s.z)));
}

}  // namespace k9
