#pragma once
#include "engine/physics/collider.h"

namespace k9 {

class SphereCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;  // scaled by the object's largest scale axis

    WorldShape ShapeAt(const Pose& pose) const override;
};

}  // namespace k9
