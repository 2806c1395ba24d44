#pragma once
// Builders that make dogs of the gameplay scene move: the selected dog's
// navigation agent and AnimalAI, and a partner dog that runs a fixed path in
// one level.
#include <vector>

#include "engine/core/core.h"

namespace game::world {

class AnimalAI;

struct DogTuning {
    // Leading runs at 4.25x, fetching at 3x and hunting at 3.25x this: quick
    // enough that a rider at a good pace has to keep up with the dog.
    float moveSpeed = 2.0f;
    float runningRange = 10;
    float walkingRange = 18;
    float stoppingDist = 28;
    float followBack = 6;
};

// Gives a dog its navigation agent, the small trigger body that traffic stops
// for, and AnimalAI measuring its distance to `player`, switched off until the
// level controller wakes it.
AnimalAI* AddAnimalAI(k9::GameObject* dog, k9::GameObject* player, const DogTuning& tuning = {});

inline constexpr const char* kPartnerDogName = "K9 Partner";
inline constexpr int kPartnerDogLevel = 7;

// A second dog under `levelRoot` that waits along `path` (level coordinates)
// and runs it as the player comes near, barking at its end (DogMovement).
k9::GameObject* AddPartnerDog(k9::GameObject* levelRoot, k9::GameObject* player, std::vector<k9::Vec3> path);
// The partner in the park level: it waits down the street from the checkpoint.
k9::GameObject* AddPartnerDogToLevel(k9::GameObject* levelsParent, k9::GameObject* player);

}  // namespace game::world
