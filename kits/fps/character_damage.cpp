/*
 * Damage comes in directly or through a body part that scales it first; the hit that empties the
 * points runs the death steps once.
 */
#include "kits/fps/character_damage.h"

#include "kits/fps/enemy_ai.h"
#include "kits/fps/enemy_attack.h"

namespace k9::kits {

void CharacterDamage::ApplyDamage(float amount) {
    if (dead_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) Die();
}

EnemyAI* CharacterDamage::ai() const { return GetComponent<EnemyAI>(); }

void CharacterDamage::Die() {
    // Set first, so damage dealt from a death callback is ignored.
    dead_ = true;
    if (auto* a = GetComponent<EnemyAI>()) a->OnKilled();
    if (auto* at = GetComponent<EnemyAttack>()) at->SetEnabled(false);
    // A copy, so a callback may change onDeath during the loop.
    auto callbacks = onDeath;
    for (auto& fn : callbacks)
        if (fn) fn();
}

void LocationDamage::ApplyDamage(float amount) {
    if (CharacterDamage* c = character.get()) c->ApplyDamage(amount * multiplier);
}

}  // namespace k9::kits
