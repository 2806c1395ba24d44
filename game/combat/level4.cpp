/*
 * Stages the shooting in two steps: the bike's arrival starts the gunman's pose, the civilian's
 * fall and the shot, and ShooterRun sends the gunman along his path half a second later.
 */
#include "game/combat/level4.h"

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"
#include "game/combat/mission_names.h"
#include "kits/spline/spline_follower.h"

namespace game {

void Level4::Start() { instance = this; }

void Level4::OnTriggerEnter(k9::Collider* other) {
    if (!IsBikeCollider(other)) return;
    SetAnimBool(shooter.get(), "shoot", true);
    SetAnimBool(civilian.get(), "die", true);
    ActivateChild(civilian.get(), 0);
    if (auto* shot = GetComponent<k9::AudioSource>()) shot->Play();
    Invoke(&Level4::ShooterRun, kRunDelay);
}

void Level4::ShooterRun() {
    if (auto* path = FollowerOf(shooter.get())) path->SetEnabled(true);
    // Left until now because the shot plays from this object and the delayed call belongs to it.
    gameObject()->SetActive(false);
}

void Level4::MakeShooterIdle() {
    SetAnimBool(shooter.get(), "idle", true);
    SetAnimBool(shooter.get(), "shoot", false);
}

}  // namespace game
