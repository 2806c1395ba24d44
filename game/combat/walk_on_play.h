#pragma once
// Holds a walker's path follower back until the player has confirmed the
// objective (plus `delay` seconds), so a slow reader of the objective does
// not find the bomber already at his target.
#include "engine/core/core.h"

namespace game {

class WalkOnPlay : public k9::Component {
public:
    float delay = 0;

    void Update() override;
    bool released() const { return released_; }

private:
    void Release();
    bool released_ = false;
};

}  // namespace game
