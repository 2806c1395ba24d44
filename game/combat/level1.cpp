/*
 * Starts the kidnapper's run when the bike enters the trigger, and puts him in the idle pose when
 * his path ends.
 */
#include "game/combat/level1.h"

#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "kits/spline/spline_follower.h"

namespace game {

void Level1::Start() { instance = this; }

void Level1::OnTriggerEnter(k9::Collider* other) {
    if (!IsBikeCollider(other)) return;
    SetAnimBool(shooter.get(), "run", true);
    if (auto* path = FollowerOf(shooter.get())) path->SetEnabled(true);
    // The trigger has done its work, so its object is switched off.
    gameObject()->SetActive(false);
}

void Level1::MakeShooterIdle() {
    SetAnimBool(shooter.get(), "idle", true);
    SetAnimBool(shooter.get(), "run", false);
}

}  // namespace game
