/*
 * Swaps preview models in two steps: ChangeChar flags the outgoing one, and Fun finishes the swap
 * half a second later.
 */
#include "game/frontend/character_selection_dummy.h"

#include "game/frontend/menu_common.h"

namespace game::frontend {

k9::GameObject* CharacterSelectionDummy::At(int i) const {
    if (i < 0 || i >= int(charArr.size())) return nullptr;
    return charArr[size_t(i)].get();
}

void CharacterSelectionDummy::Start() { ShowEntering(At(current)); }

void CharacterSelectionDummy::ChangeChar(int n) {
    // prev keeps the outgoing index until Fun has used it.
    current = n;
    SetPreviewBools(At(prev), true, false);
    Invoke(&CharacterSelectionDummy::Fun, kSwapDelay);
}

void CharacterSelectionDummy::Fun() {
    FinishPreviewSwap(At(prev), At(current));
    prev = current;
}

}  // namespace game::frontend
