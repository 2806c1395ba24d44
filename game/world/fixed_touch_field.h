#pragma once
// A UI area that reports how far the finger (or mouse) that pressed it has
// dragged since the previous frame, for cameras turned by a dedicated touch
// zone instead of the whole screen.
#include "engine/core/core.h"
#include "engine/ui/pointer_events.h"

namespace game::world {

class FixedTouchField : public k9::Component, public k9::IPointerDownHandler, public k9::IPointerUpHandler {
public:
    // The most recently enabled touch area.
    static inline k9::Ref<FixedTouchField> instance;

    k9::Vec2 TouchDist{0, 0};
    k9::Vec2 PointerOld{0, 0};
    int PointerId = 0;
    bool Pressed = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const k9::PointerEventData& e) override;
    void OnPointerUp(const k9::PointerEventData& e) override;
};

}  // namespace game::world
