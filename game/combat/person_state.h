#pragma once
// Dead or alive, for every mission character and the armed enemies. The shot
// rules and the kit's hit points set `dead`; nothing clears it during a level.
#include "engine/core/core.h"

namespace game {

class PersonState : public k9::Component {
public:
    bool dead = false;
    bool flag = false;

    void Start() override;
};

}  // namespace game
