#pragma once
// Legs for a character on a path: walking while its follower moves, still
// otherwise. One that dies where no rule stops its path (a wolf, a passer-by)
// comes to rest where it fell instead of sliding on.
#include "engine/core/core.h"

namespace game {

class PathWalker : public k9::Component {
public:
    void LateUpdate() override;
};

}  // namespace game
