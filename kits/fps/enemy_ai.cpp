/*
 * Each frame Update turns the enemy toward its target, picks a move from the ground distance,
 * walks through MoveCharacter and passes the result to the animator. The sight and facing tests
 * change nothing, so EnemyAttack can ask them before it fires. Death sets a flag that both Update
 * and the sight test obey.
 */
#include "kits/fps/enemy_ai.h"

#include <cmath>

#include "engine/anim/animator.h"
#include "kits/fps/character_motor.h"

namespace k9::kits {

namespace {
Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// Signed yaw in degrees from a to b around +y.
float YawBetween(Vec3 a, Vec3 b) {
    float ya = std::atan2(a.x, a.z), yb = std::atan2(b.x, b.z);
    // The raw difference can be off by a full turn: from 170 to -170 degrees gives -340, which the
    // loops bring to 20, the short way round.
    float d = (yb - ya) * kRad2Deg;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}
}  // namespace

void EnemyAI::OnEnable() {
    if (!target) target = GameObject::Find("FPS Player");
}

void EnemyAI::OnKilled() {
    dead_ = true;
    walking_ = false;
    if (auto* a = GetComponent<Animator>()) {
        a->SetBool("walk", false);
        a->SetBool("shoot", false);
        a->SetBool("die", true);
    }
    // Stops Update, whose SetAnim(false) would otherwise set "idle" on the dying figure.
    SetEnabled(false);
}

bool EnemyAI::TargetInSight() const {
    GameObject* t = target.get();
    if (!t || !t->activeInHierarchy() || dead_) return false;
    Vec3 to = t->transform.position() - transform().position();
    // This distance includes height, while Update measures along the ground only.
    if (glm::length(to) > sightRange) return false;
    return LineOfSight(transform().position() + Vec3(0, 1.5f, 0), t->transform.position() + Vec3(0, 1.4f, 0),
                       gameObject(), t);
}

bool EnemyAI::FacingTarget(float toleranceDegrees) const {
    GameObject* t = target.get();
    if (!t) return false;
    Vec3 to = Flat(t->transform.position() - transform().position());
    if (glm::length(to) < 1e-3f) return true;
    return std::abs(YawBetween(Flat(transform().forward()), to)) <= toleranceDegrees;
}

void EnemyAI::Update() {
    GameObject* t = target.get();
    if (dead_ || !t || !t->activeInHierarchy()) {
        SetAnim(false);
        return;
    }
    Vec3 to = Flat(t->transform.position() - transform().position());
    float dist = glm::length(to);
    if (dist > sightRange) {
        SetAnim(false);
        return;
    }

    if (dist > 1e-3f) {
        float yaw = YawBetween(Flat(transform().forward()), to);
        float step = turnSpeed * Time::deltaTime;
        // At 240 degrees per second a 1/60 s frame turns at most 4 degrees; a smaller remainder is
        // taken whole, so the enemy doesn't swing past the target.
        float turn = std::abs(yaw) <= step ? yaw : (yaw > 0 ? step : -step);
        transform().SetRotation(glm::angleAxis(turn * kDeg2Rad, Vec3(0, 1, 0)) * transform().rotation());
    }

    // Close in, hold inside a band around keepDistance, back off when rushed.
    Vec3 dir = dist > 1e-3f ? to / dist : Vec3(0);
    Vec3 move(0);
    // With the defaults it closes in beyond 7.5 m, stands between 3.5 and 7.5, and retreats below
    // 3.5 at 1.32 m/s. The wide band keeps it from jittering around one distance.
    if (dist > keepDistance + 0.5f) move = dir * moveSpeed;
    else if (dist < keepDistance * 0.5f) move = -dir * (moveSpeed * 0.6f);
    bool walk = glm::length(move) > 0;
    if (walk) MoveCharacter(*gameObject(), move * Time::deltaTime, bodyRadius);
    SetAnim(walk);
    // Pose only: EnemyAttack times its shots itself and doesn't check for walking.
    if (auto* a = GetComponent<Animator>()) a->SetBool("shoot", !walk && FacingTarget());
}

void EnemyAI::SetAnim(bool walk) {
    walking_ = walk;
    if (auto* a = GetComponent<Animator>()) {
        a->SetBool("walk", walk);
        a->SetBool("idle", !walk);
    }
}

}  // namespace k9::kits
