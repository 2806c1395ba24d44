/*
 * Turns the riding commands into motion once per frame: StepBike advances the speed, steering and
 * lean, a swept move shows how far the bike really gets, and that distance corrects the speed
 * before the pose and visible parts are set. Controls persist between frames until SetControls
 * replaces them or disabling clears them.
 */
#include "kits/bmx/bike.h"

#include <cmath>

#include "engine/physics/layers.h"
#include "engine/physics/physics.h"

namespace k9::kits {

void Bike::OnDisable() {
    controls_ = {};
    state_ = {};
}

void Bike::Update() {
    float dt = Time::deltaTime;
    if (dt <= 0) return;
    // Placing the bike (level start) sets its heading; take it up from there.
    float yawNow = transform().eulerAngles().y;
    // The remainder compares across the wrap: 359.995 and 0 differ by 0.005, so the heading isn't
    // taken afresh.
    if (!headingTaken_ || std::abs(std::remainder(yawNow - heading_, 360.0f)) > 0.01f) {
        heading_ = yawNow;
        headingTaken_ = true;
    }

    StepBike(tuning, state_, controls_, dt);
    heading_ += state_.yawRate * dt;
    Quat rot = QuatFromEuler({0, heading_, 0});
    Vec3 forward = rot * Vec3(0, 0, 1);
    Vec3 delta = forward * (state_.speed * dt);

    Vec3 base = transform().position();
    Vec3 centre = base + Vec3(0, bodyHeight, 0);
    Collider* self = nullptr;
    if (GameObject* c = gameObject()->FindChild(kBikeColliderName)) self = c->GetComponent<Collider>();
    if (!self) self = GetComponent<Collider>();
    Vec3 end = Physics::MoveAndSlide(self, centre, bodyRadius, 2 * bodyRadius, delta, layers::kMoverBlockers);
    Vec3 moved = end - centre;
    // Sliding may push the sphere up or down; the bike keeps its height.
    moved.y = 0;

    // Speed pushed into a wall is lost; the part along it is kept.
    float along = glm::dot(moved, forward) / dt;
    // At 8 m/s and 0.02 s the bike wants 0.16 m; if it gets only 0.04 m forward, the speed falls
    // to 2 m/s.
    if (state_.speed > 0 && along < state_.speed) state_.speed = std::max(0.0f, along);
    if (state_.speed < 0 && along > state_.speed) state_.speed = std::min(0.0f, along);

    transform().SetPosition(base + moved);
    transform().SetRotation(rot);
    heading_ = transform().eulerAngles().y;

    if (GameObject* lean = leanPivot.get()) lean->transform.localRotation = QuatFromEuler({0, 0, -state_.lean});
    if (GameObject* bars = handlebars.get()) bars->transform.localRotation = QuatFromEuler({0, state_.steer, 0});
    wheelAngle_ = std::fmod(wheelAngle_ + state_.speed * dt / wheelRadius * kRad2Deg, 360.0f);
    Quat spin = QuatFromEuler({wheelAngle_, 0, 0});
    if (GameObject* w = rearWheel.get()) w->transform.localRotation = spin;
    if (GameObject* w = frontWheel.get()) w->transform.localRotation = spin;
}

}  // namespace k9::kits
