#pragma once
// A body the physics step moves: gravity, forces, drag, and a push out of
// solid colliders so it comes to rest on what it lands on. Bodies do not
// bounce or tumble off contacts; kinematic bodies are left to their scripts.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace k9 {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);

    float mass = 1;
    float drag = 0;  // per second, on velocity
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity{0};
    Vec3 angularVelocity{0};  // radians per second about world axes

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from the centre also turns the body, unless its rotation is frozen.
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    float InertiaEstimate() const;

    Vec3 force_{0};  // to apply over the next step
    Vec3 torque_{0};
    bool registered_ = false;
    std::vector<uint32_t> slots_;  // the world's slots of this body's solid colliders, during a step
};

}  // namespace k9
