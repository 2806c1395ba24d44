#pragma once
// The fleeing kidnapper (levels 0 and 8): when the bike rolls into the trigger
// on this object, the kidnapper starts running along his path. The shot rules
// stop him through `instance`.
#include "engine/core/core.h"

namespace game {

class Level1 : public k9::Component {
public:
    static inline k9::Ref<Level1> instance;

    k9::Ref<k9::GameObject> shooter;

    void Start() override;
    void OnTriggerEnter(k9::Collider* other) override;
    // Bound to the end of the kidnapper's path.
    void MakeShooterIdle();
};

}  // namespace game
