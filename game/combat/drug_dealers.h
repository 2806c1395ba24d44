#pragma once
// Holds the kill count of the levels won by several kills (the dealers of
// levels 5 and 13, the wolves of level 7). A replayed level starts from 0.
#include "engine/core/core.h"

namespace game {

class DrugDealers : public k9::Component {
public:
    static inline int killed = 0;

    bool flag = false;

    void Start() override;
};

}  // namespace game
