/*
 * Adds up frame time and destroys its own object at the limit.
 */
#include "game/world/destroy_me.h"

namespace game::world {

void destroyMe::Update() {
    timer += k9::Time::deltaTime;
    if (k9::Elapsed(timer, destryAfter)) k9::Destroy(gameObject());
}

}  // namespace game::world
