#pragma once
// Brain of an armed enemy. Idle while switched off (level data wakes it); then
// it turns to the player, closes in to `keepDistance` and holds there, backing
// off a little when the player rushes it. Dead characters never think again.
#include "engine/core/core.h"

namespace k9::kits {

class EnemyAI : public Component {
public:
    Ref<GameObject> target;  // found as "FPS Player" when left empty
    float moveSpeed = 2.2f;
    float turnSpeed = 240.0f;  // degrees per second
    float keepDistance = 7.0f;
    float sightRange = 45.0f;
    float bodyRadius = 0.35f;  // for sliding along walls

    void OnEnable() override;
    void Update() override;

    // Called by the character's hit points when they run out.
    void OnKilled();

    bool dead() const { return dead_; }
    bool TargetInSight() const;
    // Facing the target within this many degrees.
    bool FacingTarget(float toleranceDegrees = 15.0f) const;
    GameObject* CurrentTarget() const { return target.get(); }
    bool walking() const { return walking_; }

private:
    void SetAnim(bool walk);
    bool dead_ = false;
    bool walking_ = false;
};

}  // namespace k9::kits
