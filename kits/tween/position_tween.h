#pragma once
// Eases its object's local position between two points while enabled (a gun
// model bobbing on its stand in the shop). Disabling holds it where it is;
// enabling again carries on from there.
#include "engine/core/core.h"

namespace k9::kits {

enum class Ease { Linear, InOutSine, OutQuad, InOutQuad };
enum class TweenLoop { Once, Loop, PingPong };

float ApplyEase(Ease ease, float t);

class PositionTween : public Component {
public:
    Vec3 from{0, 0, 0};
    Vec3 to{0, 0, 0};
    float duration = 1.0f;  // seconds for one leg
    float delay = 0.0f;     // seconds before the first leg
    Ease ease = Ease::InOutSine;
    TweenLoop loop = TweenLoop::PingPong;
    bool ignoreTimeScale = false;  // menu tweens run while the game clock is stopped

    // Back to `from`, delay included.
    void Restart();
    double elapsed() const { return elapsed_; }
    bool finished() const { return loop == TweenLoop::Once && Elapsed(elapsed_, double(delay) + duration); }

    void Update() override;

private:
    void Apply();
    double elapsed_ = 0;
};

}  // namespace k9::kits
