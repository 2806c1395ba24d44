/*
 * Scales, rotates and places the box; the absolute value keeps half-sizes positive under mirrored
 * scales.
 */
#include "engine/physics/box_collider.h"

namespace k9 {

WorldShape BoxCollider::ShapeAt(const Pose& pose) const {
    return WorldShape::Box(ShapeCenter(pose, center), glm::mat3_cast(pose.rotation),
                           glm::abs(pose.scale * size) * 0.5f);
}

}  // namespace k9
