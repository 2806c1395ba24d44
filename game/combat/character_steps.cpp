/*
 * Helpers that let mission scripts act on characters without checking for missing parts: a null
 * object, an absent component or a missing child turns the step into a no-op. The path helpers all
 * go through FollowerOf. Kill and IsDead share the flag in PersonState.
 */
#include "game/combat/character_steps.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "game/combat/person_state.h"
#include "game/level/ui_script.h"
#include "kits/spline/spline_follower.h"

namespace game {

void SetAnimBool(k9::GameObject* go, const std::string& name, bool value) {
    if (!go) return;
    if (auto* anim = go->GetComponent<k9::Animator>()) anim->SetBool(name, value);
}

k9::kits::SplineFollower* FollowerOf(k9::GameObject* go) {
    return go ? go->GetComponent<k9::kits::SplineFollower>() : nullptr;
}

void ActivateChild(k9::GameObject* go, int index) {
    // The index counts from 0, so index 1 needs at least two children.
    if (go && index < go->childCount()) go->GetChild(index)->SetActive(true);
}

void PausePath(k9::GameObject* go) {
    if (auto* path = FollowerOf(go)) path->Pause(0);
}

void HaltPath(k9::GameObject* go) {
    if (auto* path = FollowerOf(go)) {
        path->Pause(0);
        path->SetEnabled(false);
    }
}

void StopPath(k9::GameObject* go) {
    if (auto* path = FollowerOf(go)) path->Stop();
}

// Without a PersonState the pose and collider still change, but IsDead goes on returning false for
// the object.
void Kill(k9::GameObject* go, bool boxBody) {
    if (!go) return;
    SetAnimBool(go, "die", true);
    // The two lookups return different pointer types, so both are cast to the common base for the
    // conditional to compile.
    k9::Collider* body = boxBody ? static_cast<k9::Collider*>(go->GetComponent<k9::BoxCollider>())
                                 : static_cast<k9::Collider*>(go->GetComponent<k9::CapsuleCollider>());
    if (body) body->SetEnabled(false);
    if (auto* state = go->GetComponent<PersonState>()) state->dead = true;
}

void Finish(k9::GameObject* go) {
    ActivateChild(go, 0);
    if (auto* sound = go ? go->GetComponent<k9::AudioSource>() : nullptr) sound->SetEnabled(true);
}

bool IsDead(const k9::GameObject* go) {
    const PersonState* state = go ? go->GetComponent<PersonState>() : nullptr;
    return state && state->dead;
}

void RequestSuccess() {
    // Does nothing while no UIScript is registered.
    if (UIScript* ui = UIScript::instance.get()) ui->SuccessFunction();
}

void RequestFailure() {
    if (UIScript* ui = UIScript::instance.get()) ui->FailFunction();
}

}  // namespace game
