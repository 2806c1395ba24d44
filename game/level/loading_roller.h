#pragma once
// The loading screen's bar: fills at a steady rate over loadingTime seconds of
// game time and then stays full, however long the load itself takes.
#include "engine/core/core.h"

namespace k9 {
class Image;
}

namespace game {

class LoadingRoller : public k9::Component {
public:
    float loadingTime = 2.0f;
    k9::Ref<k9::Image> pBar;
    bool flag = false;  // the bar is full

    void Start() override;
    void Update() override;
};

}  // namespace game
