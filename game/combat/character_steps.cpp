#include "game/combat/character_steps.h"

#include "engine/anim/animator.h"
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
    if (go && index < go->childCount()) go->GetChild(index)->SetActive(true);
}

void PausePath(k9::GameObject* go) {
    if (auto* path = FollowerOf(go)) path->Pause(0);
}

bool IsDead(const k9::GameObject* go) {
    const PersonState* state = go ? go->GetComponent<PersonState>() : nullptr;
    return state && state->dead;
}

void RequestSuccess() {
    if (UIScript* ui = UIScript::instance.get()) ui->SuccessFunction();
}

void RequestFailure(FailReason reason) {
    if (UIScript* ui = UIScript::instance.get()) ui->FailFunction(reason);
}

}  // namespace game
