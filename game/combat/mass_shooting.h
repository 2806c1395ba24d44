#pragma once
// Two gunmen walk toward a group of children (levels 5 and 13). Sits on
// "ShootingTrigger", held off until the player confirms the objective; the
// gunmen set off 25 s after that. Their paths call TriggerShooting when they
// open fire and Trigger when they reach the children; n = 1 is `mafia`,
// n = 2 is `kidnapper`.
#include "engine/core/core.h"

namespace game {

class MassShooting : public k9::Component {
public:
    static inline int reached = 0;

    k9::Ref<k9::GameObject> mafia;
    k9::Ref<k9::GameObject> kidnapper;
    k9::Ref<k9::GameObject> c1, c2, c3;

    static constexpr float kSetOffDelay = 25.0f;

    void Start() override;
    void EnableSpline();
    void TriggerShooting(int n);
    void Trigger(int n);
    void ChildrenKilling();
};

}  // namespace game
