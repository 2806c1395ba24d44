#include "game/level/loading_roller.h"

#include "engine/ui/image.h"

namespace game {

void LoadingRoller::Start() {
    flag = false;
    if (pBar) pBar->SetFillAmount(0);
}

void LoadingRoller::Update() {
    if (!pBar) return;
    float fill = pBar->fillAmount();
    if (!flag && fill <= 1) {
        const float dt = k9::Time::deltaTime;
        // A zero loadingTime fills on the first frame that moves; a stopped clock moves nothing.
        if (dt > 0) fill += loadingTime > 0 ? dt / loadingTime : 1.0f;
        // Float steps summed over loadingTime fall a hair short of 1.
        if (fill >= 1.0f - 1e-5f) fill = 1;
        pBar->SetFillAmount(fill);
    }
    if (pBar->fillAmount() == 1) flag = true;
}

}  // namespace game
