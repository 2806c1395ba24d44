#pragma once
// The police dog that leads the rider. While the player keeps up it runs ahead
// to the level's checkpoint on the navigation mesh; when the player falls
// behind it slows, waits, and at last runs back to fetch him. At the
// checkpoint it barks, and from then on it hunts the level's criminal,
// stopping to bark whenever it is close and setting off again 0.75 s later.
#include "engine/core/core.h"

namespace k9 {
class Animator;
class NavMeshAgent;
}  // namespace k9

namespace game::world {

inline constexpr const char* kDestinationPointName = "DestinationPoint";
inline constexpr float kGoalReachedDistance = 4.5f;
inline constexpr float kChaseAgainDelay = 0.75f;

class AnimalAI : public k9::Component {
public:
    float dist = 0;
    float destinationDist = 0;
    float moveSpeed = 1.25f;
    float runningRange = 10;
    float walkingRange = 18;
    float stoppingDist = 28;
    float followBack = 6;
    bool followflag = false;
    bool reachedFlag = false;
    bool chaseAgainFlag = false;
    k9::Ref<k9::NavMeshAgent> navAgent;
    k9::Ref<k9::Animator> dogAnim;
    k9::Ref<k9::GameObject> player;
    k9::Ref<k9::GameObject> destinationPoint;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void ChaseAgain();
    void FindPlayer() {}

private:
    void Animate(bool idle, bool walk, bool run);
    void SetSpeed(float speed);
    void SetGoal(const k9::GameObject* goal);
    void Bark(bool on);
};

}  // namespace game::world
