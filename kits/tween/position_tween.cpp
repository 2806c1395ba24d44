/*
 * Moves the object by turning a running clock into a number of legs, folding that into 0..1 by
 * loop mode, then easing and interpolating between the end points.
 */
#include "kits/tween/position_tween.h"

#include <algorithm>
#include <cmath>

namespace k9::kits {

float ApplyEase(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

void PositionTween::Restart() {
    elapsed_ = 0;
    transform().localPosition = from;
}

void PositionTween::Update() {
    if (finished()) return;
    elapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime;
    Apply();
}

void PositionTween::Apply() {
    const double t = elapsed_ - delay;
    // During the delay the position is left untouched.
    if (t < 0) return;
    float leg = duration > 0 ? float(t / duration) : 1.0f;
    // Lands exactly on `to`, because once finished() is true Update applies nothing more.
    if (loop == TweenLoop::Once && Elapsed(t, duration)) leg = 1.0f;
    float u;
    switch (loop) {
        case TweenLoop::Once: u = std::min(leg, 1.0f); break;
        case TweenLoop::Loop: u = duration > 0 ? leg - std::floor(leg) : 1.0f; break;
        case TweenLoop::PingPong: {
            float cycle = std::fmod(leg, 2.0f);
            // Leg 1.25 gives 0.75, a quarter of the way back.
            u = cycle <= 1.0f ? cycle : 2.0f - cycle;
            break;
        }
        default: u = 0;
    }
    transform().localPosition = Lerp(from, to, ApplyEase(ease, u));
}

}  // namespace k9::kits
