/*
 * A cooldown runs down every frame; once it is spent, the AI's sight and facing tests decide
 * whether a shot goes off, and a random roll decides whether it hurts.
 */
#include "kits/fps/enemy_attack.h"

#include "engine/audio/audio_source.h"
#include "kits/fps/enemy_ai.h"
#include "kits/fps/player_health.h"

namespace k9::kits {

void EnemyAttack::OnEnable() {
    // Seeded only once, so switching the component off and on continues the sequence.
    if (!seeded_) {
        rng_.seed(seed);
        seeded_ = true;
    }
    // Give the player a moment after the enemy wakes.
    cooldown_ = fireInterval;
}

void EnemyAttack::Update() {
    EnemyAI* ai = GetComponent<EnemyAI>();
    if (!ai || ai->dead()) return;
    cooldown_ -= Time::deltaTime;
    if (!Elapsed(-cooldown_, 0)) return;
    if (!ai->TargetInSight() || !ai->FacingTarget()) return;
    cooldown_ += fireInterval;
    // Drops the debt built up while the target was hidden, which would otherwise bring a shot
    // every frame until repaid.
    if (cooldown_ < 0) cooldown_ = 0;
    Shoot();
}

void EnemyAttack::Shoot() {
    ++shotsFired_;
    if (auto* src = GetComponent<AudioSource>(); src && src->isActiveAndEnabled()) src->Play();
    std::uniform_real_distribution<float> roll(0.0f, 1.0f);
    if (roll(rng_) >= hitChance) return;
    EnemyAI* ai = GetComponent<EnemyAI>();
    GameObject* t = ai ? ai->CurrentTarget() : nullptr;
    PlayerHealth* health = t ? t->GetComponentInChildren<PlayerHealth>() : nullptr;
    if (!health) return;
    ++shotsLanded_;
    health->ApplyDamage(damage);
}

}  // namespace k9::kits
