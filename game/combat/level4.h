#pragma once
// The gunman who shoots a civilian as the bike arrives and then runs
// (levels 3 and 11). This object holds the trigger and the shot's audio.
#include "engine/core/core.h"

namespace game {

class Level4 : public k9::Component {
public:
    static inline k9::Ref<Level4> instance;

    k9::Ref<k9::GameObject> civilian;
    k9::Ref<k9::GameObject> shooter;

    static constexpr float kRunDelay = 0.5f;

    void Start() override;
    void OnTriggerEnter(k9::Collider* other) override;
    void ShooterRun();
    // Bound to the end of the gunman's path.
    void MakeShooterIdle();
};

}  // namespace game
