/*
 * Death is final: it silences the controls and weapons, starts the sound and fade, then tells the
 * listeners, and from then on neither damage nor healing has an effect.
 */
#include "kits/fps/player_health.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "kits/fps/fps_controller.h"
#include "kits/fps/screen_fade.h"
#include "kits/fps/weapon_manager.h"

namespace k9::kits {

void PlayerHealth::ApplyDamage(float amount) {
    if (dead_ || amount <= 0) return;
    health -= amount;
    if (health <= 0) Die();
}

void PlayerHealth::Heal(float amount) {
    if (dead_) return;
    // A negative amount counts as zero, so healing can't hurt.
    health = std::min(maxHealth, health + std::max(0.0f, amount));
}

void PlayerHealth::Die() {
    dead_ = true;
    health = std::min(health, 0.0f);
    if (AudioSource* s = deathSound.get()) {
        s->SetEnabled(true);
        s->Play();
    }
    if (auto* c = gameObject()->GetComponentInChildren<FpsController>(true)) c->SetEnabled(false);
    if (auto* w = gameObject()->GetComponentInChildren<WeaponManager>(true)) w->SetEnabled(false);
    if (ScreenFade* f = fade.get()) f->StartFade(fadeColor, fadeLength, true);
    // Copied so that a callback may add or remove listeners safely during the loop.
    auto callbacks = onDeath;
    for (auto& fn : callbacks)
        if (fn) fn();
}

}  // namespace k9::kits
