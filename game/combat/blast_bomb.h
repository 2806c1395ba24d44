#pragma once
// The suicide bomber's target (levels 4 and 12). The end of the bomber's path
// calls BombTrigger: the blast, the failure, and the fire 0.7 s later. This
// object carries the blast's audio and, as its first child, the fire.
#include "engine/core/core.h"

namespace game {

class BlastBomb : public k9::Component {
public:
    k9::Ref<k9::GameObject> sucideBomber;

    static constexpr float kFireDelay = 0.7f;

    void BombTrigger();
    void EnableFire();
};

}  // namespace game
