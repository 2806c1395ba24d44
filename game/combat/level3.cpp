/*
 * Publishes this component through the static `instance` at Start.
 */
#include "game/combat/level3.h"

namespace game {

void Level3::Start() { instance = this; }

}  // namespace game
