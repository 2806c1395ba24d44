#pragma once
// Base of the box, sphere and capsule colliders. A collider takes part in
// physics while it is enabled and its object is active; its world shape
// follows the object's position, rotation and scale as of the last physics
// step (or Physics::SyncTransforms).
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/world_shape.h"

namespace k9 {

class Rigidbody;
class Transform;

// World position, rotation and scale of a transform, read in one walk up the parents.
struct Pose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};
};
Pose WorldPoseOf(const Transform& t);

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger) {}

    // A trigger reports overlaps and is never pushed against.
    bool isTrigger = false;

    // The nearest rigid body on this object or above it, or null.
    Rigidbody* attachedRigidbody() const;
    // World box around the shape at the object's current pose.
    Bounds bounds() const { return worldShape().bounds(); }
    WorldShape worldShape() const;
    Vec3 ClosestPoint(const Vec3& p) const { return worldShape().ClosestPoint(p); }

    virtual WorldShape ShapeAt(const Pose& pose) const = 0;

    void OnEnable() override;
    void OnDisable() override;

    bool registeredWithPhysics() const { return slot_ >= 0; }

private:
    friend class PhysicsWorld;
    int slot_ = -1;
};

// The centre of a shape in world space (local offset scaled, then rotated).
inline Vec3 ShapeCenter(const Pose& pose, const Vec3& center) {
    return pose.position + pose.rotation * (pose.scale * center);
}

}  // namespace k9
