/*
 * Sets the speed and animation of a dog on a spline from its distance to the player. Update picks
 * a band each frame and pauses or resumes the follower to match, until OnPathCompletion sets
 * pathFlag and leaves the dog standing and barking.
 */
#include "game/world/dog_movement.h"

#include "engine/anim/animator.h"
#include "kits/spline/spline_follower.h"

namespace game::world {

void DogMovement::Start() {
    dist = 0;
    dogAnim = GetComponent<k9::Animator>();
    sm = GetComponent<k9::kits::SplineFollower>();
}

void DogMovement::Update() {
    // Without a player the last distance stays; from the starting 0 that means the nearest band,
    // with the path paused.
    if (k9::GameObject* p = player.get()) dist = glm::distance(p->transform.position(), transform().position());
    k9::Log::Info("Dist : {}", dist);
    if (pathFlag) return;
    k9::kits::SplineFollower* path = sm.get();
    k9::Animator* a = dogAnim.get();
    // Limits are inclusive and tested from near to far: at 20 the dog runs at 3.5, at 25 it walks
    // at 0.5, and past 30 it stops and waits.
    if (dist <= 1) {
        if (a) a->SetBool("idle", true);
        if (path) {
            path->speed = 0;
            path->Pause();
        }
    } else if (dist <= 20) {
        Animate(false, false, true);
        if (path) {
            path->speed = kPathDogRunSpeed;
            path->Resume();
        }
    } else if (dist <= 30) {
        Animate(false, true, false);
        if (path) {
            path->speed = kPathDogWalkSpeed;
            path->Resume();
        }
    } else {
        Animate(true, false, false);
        if (path) {
            path->Pause();
            path->speed = 0;
        }
    }
}

void DogMovement::OnPathCompletion() {
    // Makes Update return before its bands, which would otherwise resume the path and overwrite
    // the pose set here.
    pathFlag = true;
    Animate(true, false, false);
    if (k9::kits::SplineFollower* path = sm.get()) {
        path->Pause();
        path->speed = 0;
    }
    if (auto* a = dogAnim.get()) a->SetBool("bark", true);
}

void DogMovement::Animate(bool idle, bool walk, bool run) {
    k9::Animator* a = dogAnim.get();
    if (!a) return;
    a->SetBool("idle", idle);
    a->SetBool("walk", walk);
    a->SetBool("run", run);
}

}  // namespace game::world
