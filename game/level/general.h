#pragma once
// The level the gameplay scene plays. Mission selection writes it; it lives for
// the process and is never stored, so a restart replays the same level.
#include "engine/core/core.h"

namespace game {

class General : public k9::Component {
public:
    static inline int CurrentLevel = 0;
};

}  // namespace game
