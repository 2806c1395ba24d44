#pragma once
#include "engine/physics/collider.h"

namespace k9 {

class CapsuleCollider : public Collider {
public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; below 2 * radius it is a sphere
    int direction = 1;    // local axis it stands along: 0 x, 1 y, 2 z

    WorldShape ShapeAt(const Pose& pose) const override;
};

}  // namespace k9
