#pragma once
// Removes its object once it has been around for `destryAfter` seconds of
// frame time (spray drops, short-lived effects).
#include "engine/core/core.h"

namespace game::world {

class destroyMe : public k9::Component {
public:
    double timer = 0;
    float destryAfter = 5;

    void Update() override;
};

}  // namespace game::world
