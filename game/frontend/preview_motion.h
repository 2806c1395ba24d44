#pragma once
// The motion of a shop preview model, driven by its Animator's bools the way
// the preview swap sets them: "fwd" carries the model out to the side, a fresh
// "rev" brings it in from the other side, otherwise it rests at home. It runs
// after the frame's timers so a model shown by a timed step starts in place.
#include "engine/core/core.h"

namespace game::frontend {

class PreviewMotion : public k9::Component {
public:
    k9::Vec3 travel{2.6f, 0, 0};
    float leaveTime = 0.5f;
    float enterTime = 0.45f;

    void Awake() override;
    void LateUpdate() override;

private:
    k9::Vec3 home_{0, 0, 0};
};

// A UI panel that slides up into place on "enablePanel" and back down on
// "disablePanel" (the privacy notice).
class PanelSlide : public k9::Component {
public:
    float hiddenOffset = -760;  // canvas units below its place, at least: a taller screen hides it further
    float slideTime = 0.35f;

    void Awake() override;
    void LateUpdate() override;

private:
    k9::Vec2 home_{0, 0};
};

}  // namespace game::frontend
