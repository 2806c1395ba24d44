#include "game/frontend/character_selection_dummy.h"

#include "engine/anim/animator.h"

namespace game::frontend {

namespace {

void SetBools(k9::GameObject* go, bool fwd, bool rev) {
    if (!go) return;
    if (auto* a = go->GetComponent<k9::Animator>()) {
        a->SetBool("fwd", fwd);
        a->SetBool("rev", rev);
    }
}

}  // namespace

k9::GameObject* CharacterSelectionDummy::At(int i) const {
    if (i < 0 || i >= int(charArr.size())) return nullptr;
    return charArr[size_t(i)].get();
}

void CharacterSelectionDummy::Start() {
    if (k9::GameObject* go = At(current)) {
        go->SetActive(true);
        SetBools(go, false, true);
    }
}

void CharacterSelectionDummy::ChangeChar(int n) {
    current = n;
    SetBools(At(prev), true, false);
    Invoke(&CharacterSelectionDummy::Fun, kSwapDelay);
}

void CharacterSelectionDummy::Fun() {
    if (k9::GameObject* p = At(prev)) {
        if (auto* a = p->GetComponent<k9::Animator>()) a->SetBool("fwd", false);
        p->SetActive(false);
    }
    if (k9::GameObject* c = At(current)) {
        c->SetActive(true);
        SetBools(c, false, true);
    }
    prev = current;
}

}  // namespace game::frontend
