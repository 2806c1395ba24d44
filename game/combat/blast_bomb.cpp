/*
 * Plays out the bomb's explosion: the bomber's second child, the sound and the blast pose start at
 * once and the failure is requested, while the fire waits for the delayed call.
 */
#include "game/combat/blast_bomb.h"

#include "engine/audio/audio_source.h"
#include "game/combat/character_steps.h"

namespace game {

void BlastBomb::BombTrigger() {
    ActivateChild(sucideBomber.get(), 1);
    if (auto* blast = GetComponent<k9::AudioSource>()) blast->SetEnabled(true);
    SetAnimBool(sucideBomber.get(), "blast", true);
    Invoke(&BlastBomb::EnableFire, kFireDelay);
    RequestFailure(FailReason::BombWentOff);
}

void BlastBomb::EnableFire() { ActivateChild(gameObject(), 0); }

}  // namespace game
