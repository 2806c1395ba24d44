#pragma once
// An orbit camera turned by dragging anywhere with the primary pointer (mouse
// or finger). It keeps turning for a moment after release and slows smoothly.
#include "engine/core/core.h"

namespace game::world {

class SwipeRotateCam : public k9::Component {
public:
    k9::Ref<k9::GameObject> Target;
    float distance = 2;
    float xSpeed = 20;
    float ySpeed = 20;
    float yMinLimit = -90;
    float yMaxLimit = 90;
    float smoothTime = 2;
    float rotationYAxis = 0;
    float rotationXAxis = 0;
    float velocityX = 0;
    float velocityY = 0;

    void Update() override;
};

}  // namespace game::world
