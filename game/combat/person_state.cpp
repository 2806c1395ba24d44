/*
 * Clears both flags on start, whatever they held before.
 */
#include "game/combat/person_state.h"

namespace game {

void PersonState::Start() {
    dead = false;
    flag = false;
}

}  // namespace game
