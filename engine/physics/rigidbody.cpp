/*
 * Pushes on a body either gather in force_ and torque_ for the next step or change its velocities
 * at once, depending on the mode. Turning pushes are scaled by an inertia worked out afresh from
 * the attached colliders. Enabling and disabling the component enters it in the physics world and
 * takes it out.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace k9 {

// Pending force and torque, registered_ and slots_ are left at their defaults, so a copy starts
// unregistered.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      freezeRotation(o.freezeRotation),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity) {}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    // The floor keeps the Impulse division finite at zero mass; an impulse of 10 on mass 2 adds 5.
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: force_ += force * m; break;
        case ForceMode::Impulse: velocity += force / m; break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (freezeRotation) return;
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        case ForceMode::Acceleration: torque_ += torque * InertiaEstimate(); break;
        case ForceMode::Impulse: angularVelocity += torque / InertiaEstimate(); break;
        case ForceMode::VelocityChange: angularVelocity += torque; break;
    }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(glm::cross(position - transform().position(), force), mode);
}

// A solid ball as big as the body's colliders: enough for a shove to look right.
float Rigidbody::InertiaEstimate() const {
    float r = 0.5f;
    if (GameObject* go = gameObject()) {
        Vec3 centre = transform().position();
        for (Collider* c : go->GetComponentsInChildren<Collider>()) {
            // Colliders below this object may belong to another body.
            if (c->attachedRigidbody() != this) continue;
            Bounds b = c->bounds();
            r = std::max(r, glm::length(b.max - centre));
        }
    }
    // Never zero, as r starts at 0.5: mass 1 gives at least 0.1.
    return 0.4f * std::max(mass, 1e-6f) * r * r;
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Register(this); }

void Rigidbody::OnDisable() { PhysicsWorld::Get().Unregister(this); }

}  // namespace k9
