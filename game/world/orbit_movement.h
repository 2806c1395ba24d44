#pragma once
// An orbit camera fed by a FixedTouchField: the drag on that area turns it
// about its target. It runs after the frame's updates, so it sees where the
// target moved to this frame.
#include "engine/core/core.h"

namespace game::world {

class OrbitMovement : public k9::Component {
public:
    // The most recently enabled orbit camera.
    static inline k9::Ref<OrbitMovement> instance;

    k9::Ref<k9::GameObject> target;
    float distance = 5;
    float xSpeed = 120;
    float ySpeed = 120;
    float yMinLimit = -20;
    float yMaxLimit = 80;
    float smoothTime = 2;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game::world
