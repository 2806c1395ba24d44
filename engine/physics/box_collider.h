#pragma once
#include "engine/physics/collider.h"

namespace k9 {

class BoxCollider : public Collider {
public:
    Vec3 center{0};  // local to the object
    Vec3 size{1};    // full edge lengths, before the object's scale

    WorldShape ShapeAt(const Pose& pose) const override;
};

}  // namespace k9
