#pragma once
// A dog that runs along a fixed path instead of the navigation mesh: it paces
// itself by how far the player is, and barks once its path is done.
#include "engine/core/core.h"

namespace k9 {
class Animator;
namespace kits {
class SplineFollower;
}
}  // namespace k9

namespace game::world {

inline constexpr float kPathDogRunSpeed = 3.5f;
inline constexpr float kPathDogWalkSpeed = 0.5f;

class DogMovement : public k9::Component {
public:
    k9::Ref<k9::GameObject> player;
    k9::Ref<k9::Animator> dogAnim;
    k9::Ref<k9::kits::SplineFollower> sm;
    bool pathFlag = false;
    float dist = 0;

    void Start() override;
    void Update() override;
    // Bound to the end of the dog's path by the level.
    void OnPathCompletion();

private:
    void Animate(bool idle, bool walk, bool run);
};

}  // namespace game::world
