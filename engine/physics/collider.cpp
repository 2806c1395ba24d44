#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace k9 {

Pose WorldPoseOf(const Transform& t) {
    if (!t.parent()) return {t.localPosition, t.localRotation, t.localScale};
    const Transform::WorldPose& w = t.worldPose();
    return {w.position, w.rotation, w.scale};
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

WorldShape Collider::worldShape() const { return ShapeAt(WorldPoseOf(transform())); }

void Collider::OnEnable() { PhysicsWorld::Get().Register(this); }

void Collider::OnDisable() {
    // The overlaps this collider was in end here, while both sides are still alive.
    PhysicsWorld::Get().Unregister(this);
}

}  // namespace k9
