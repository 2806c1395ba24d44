#include "game/combat/walk_on_play.h"

#include "game/combat/character_steps.h"
#include "game/level/ui_script.h"
#include "kits/spline/spline_follower.h"

namespace game {

void WalkOnPlay::Update() {
    if (released_) return;
    UIScript* ui = UIScript::instance.get();
    if (!ui || !ui->timerFlag) return;
    released_ = true;
    if (delay > 0) Invoke(&WalkOnPlay::Release, delay);
    else Release();
}

void WalkOnPlay::Release() {
    // A walker shot before he set off stays where he fell.
    if (IsDead(gameObject())) return;
    if (auto* path = FollowerOf(gameObject())) path->SetEnabled(true);
}

}  // namespace game
