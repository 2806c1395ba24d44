/*
 * Matches the walk animation to the path follower on each late update; on death it pauses and
 * disables an enabled follower, then switches itself off.
 */
#include "game/combat/path_walker.h"

#include "game/combat/character_steps.h"
#include "kits/spline/spline_follower.h"

namespace game {

void PathWalker::LateUpdate() {
    auto* path = FollowerOf(gameObject());
    if (IsDead(gameObject())) {
        if (path && path->enabled()) {
            path->Pause(0);
            path->SetEnabled(false);
        }
        SetAnimBool(gameObject(), "walk", false);
        SetEnabled(false);
        return;
    }
    SetAnimBool(gameObject(), "walk", path && path->moving());
}

}  // namespace game
