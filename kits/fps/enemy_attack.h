#pragma once
// The enemy's gun. While enabled and its AI sees and faces the player, it fires
// every `fireInterval` seconds; each shot lands with `hitChance` (a seeded
// generator, so a run repeats) and hurts the player's health.
#include <random>

#include "engine/core/core.h"

namespace k9::kits {

class EnemyAttack : public Component {
public:
    float damage = 7;
    float fireInterval = 1.1f;
    float hitChance = 0.45f;
    unsigned seed = 7;

    void OnEnable() override;
    void Update() override;

    int shotsFired() const { return shotsFired_; }
    int shotsLanded() const { return shotsLanded_; }

private:
    void Shoot();
    std::mt19937 rng_{7};
    bool seeded_ = false;
    double cooldown_ = 0;
    int shotsFired_ = 0;
    int shotsLanded_ = 0;
};

}  // namespace k9::kits
