#pragma once
// Hit points of an armed character (the root of an enemy). Body-part colliders
// carry a LocationDamage that passes their hits on here. When the points run
// out the character dies once: its AI and attack are switched off, its
// animator (if any) gets "die", and the death callbacks run.
#include <functional>
#include <vector>

#include "engine/core/core.h"

namespace k9::kits {

class EnemyAI;
class EnemyAttack;

class CharacterDamage : public Component {
public:
    float maxHitPoints = 100;
    float hitPoints = 100;
    std::vector<std::function<void()>> onDeath;

    void ApplyDamage(float amount);
    bool dead() const { return dead_; }

    // The AI component that gates damage (hits count only while it is enabled).
    EnemyAI* ai() const;

private:
    void Die();
    bool dead_ = false;
};

// A body part of a character: a collider tagged "Flesh" on the characters' layer.
class LocationDamage : public Component {
public:
    Ref<CharacterDamage> character;
    float multiplier = 1;  // the head takes more

    void ApplyDamage(float amount);
    CharacterDamage* Character() const { return character.get(); }
};

}  // namespace k9::kits
