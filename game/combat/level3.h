#pragma once
// The armed-enemy levels (2, 6, 10, 14): publishes the enemies, in the order
// the win checks read them. The checkpoint wakes them all.
#include <vector>

#include "engine/core/core.h"

namespace game {

class Level3 : public k9::Component {
public:
    static inline k9::Ref<Level3> instance;

    std::vector<k9::Ref<k9::GameObject>> enemies;

    void Start() override;
};

}  // namespace game
