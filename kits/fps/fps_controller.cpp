/*
 * Each frame reads the shooter commands, applies the look first and then walks along the new
 * heading. The yaw and pitch kept here are the source of truth, and ApplyLook overwrites both
 * rotations from them, so a turn made directly on the transform is lost at the next look.
 */
#include "kits/fps/fps_controller.h"

#include <algorithm>
#include <cmath>

#include "kits/fps/character_motor.h"
#include "kits/touch/control_layouts.h"

namespace k9::kits {

void FpsController::Start() {
    // The checkpoint places the player before the first frame; keep its heading.
    yaw_ = transform().eulerAngles().y;
    pitch_ = 0;
    ApplyLook();
}

void FpsController::Look(Vec2 degrees) {
    yaw_ += degrees.x;
    pitch_ = std::clamp(pitch_ + degrees.y, pitchMin, pitchMax);
    ApplyLook();
}

void FpsController::ApplyLook() {
    transform().SetRotation(QuatFromEuler({0, yaw_, 0}));
    // Pitch up is a negative turn about +x in our frame.
    if (GameObject* p = cameraPivot.get()) p->transform.localRotation = QuatFromEuler({-pitch_, 0, 0});
}

void FpsController::Walk(Vec2 stick) {
    if (glm::length(stick) < 1e-4f) return;
    Quat heading = QuatFromEuler({0, yaw_, 0});
    Vec3 dir = heading * Vec3(stick.x, 0, stick.y);
    const Vec3 before = transform().position();
    MoveCharacter(*gameObject(), dir * (walkSpeed * Time::deltaTime), bodyRadius);
    // Measures the ground really covered, so pushing against a wall makes no footsteps.
    walked_ += glm::length(transform().position() - before);
    if (walked_ < strideLength) return;
    // Keeps the remainder for the next stride: 0.85 m walked leaves 0.05. A frame that covers
    // several strides still plays one step.
    walked_ = std::fmod(walked_, strideLength);
    if (AudioSource* s = steps.get(); s && s->isActiveAndEnabled() && stepClip) s->PlayOneShot(stepClip);
}

void FpsController::Update() {
    ShooterCommands cmd = ReadShooterCommands();
    if (cmd.look != Vec2(0, 0)) Look(cmd.look);
    Walk(cmd.move);
}

}  // namespace k9::kits
