#include "game/world/fixed_touch_field.h"

#include "engine/input/input.h"

namespace game::world {

void FixedTouchField::OnEnable() { instance = this; }

void FixedTouchField::OnDisable() {
    // A panel hidden mid-drag must not leave the camera spinning on a stale drag.
    Pressed = false;
    TouchDist = {0, 0};
}

void FixedTouchField::OnPointerDown(const k9::PointerEventData& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::OnPointerUp(const k9::PointerEventData&) { Pressed = false; }

void FixedTouchField::Update() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    // The id is taken as a position in the touch list; the mouse answers for anything else.
    k9::Vec2 now = PointerId >= 0 && PointerId < k9::Input::touchCount() ? k9::Input::GetTouch(PointerId).position
                                                                         : k9::Input::mousePosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}

}  // namespace game::world
