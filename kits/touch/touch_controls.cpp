/*
 * Pointer events store press, stick and drag state, and scripts poll it through the read methods.
 * Those check again that the control is live, so one hidden mid-press reads as released without a
 * pointer-up event.
 */
#include "kits/touch/touch_controls.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace k9::kits {

bool ControlIsLive(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    // Only x and y count, since a zero in either flattens the control on screen.
    for (const GameObject* g = &object; g; g = g->parent()) {
        const Vec3& s = g->transform.localScale;
        if (s.x == 0 || s.y == 0) return false;
    }
    return true;
}

static bool Live(const Component& c) { return c.enabled() && ControlIsLive(*c.gameObject()); }

void TouchButton::OnPointerDown(const PointerEventData& e) {
    if (!Live(*this)) return;
    // A later press by another finger takes over the button; from then on only that finger's
    // release counts.
    pointer_ = e.pointerId;
    down_ = true;
    pressFrame_ = Time::frameCount;
}

void TouchButton::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointer_) down_ = false;
}

void TouchButton::OnDisable() { down_ = false; }

bool TouchButton::held() const { return down_ && Live(*this); }
bool TouchButton::pressed() const { return held() && pressFrame_ == Time::frameCount; }

void TouchStick::OnPointerDown(const PointerEventData& e) {
    if (!Live(*this)) return;
    held_ = true;
    auto* rt = GetComponent<RectTransform>();
    // Measured from the middle of the control, so an off-centre press deflects the stick at once
    // through OnDrag.
    centre_ = rt ? rt->GetScreenRect().center() : e.position;
    OnDrag(e);
}

void TouchStick::OnDrag(const PointerEventData& e) {
    if (!held_) return;
    // With radius 80, 40 pixels give 0.5 and 120 are cut to length 1. The floor of 1 avoids
    // dividing by zero.
    Vec2 v = (e.position - centre_) / std::max(radius, 1.0f);
    float len = glm::length(v);
    value_ = len > 1 ? v / len : v;
}

void TouchStick::OnPointerUp(const PointerEventData&) {
    held_ = false;
    value_ = {0, 0};
}

void TouchStick::OnDisable() { OnPointerUp({}); }

Vec2 TouchStick::value() const { return held_ && Live(*this) ? value_ : Vec2(0, 0); }

void TouchLookPad::OnPointerDown(const PointerEventData&) { held_ = Live(*this); }

void TouchLookPad::OnDrag(const PointerEventData& e) {
    if (held_) AddDrag(e.delta);
}

void TouchLookPad::OnPointerUp(const PointerEventData&) { held_ = false; }

void TouchLookPad::OnDisable() {
    held_ = false;
    pending_ = frameDelta_ = {0, 0};
}

// Drags gather until the first read of a frame takes them all; later reads in
// that frame see the same turn.
void TouchLookPad::AddDrag(Vec2 pixels) { pending_ += pixels * sensitivity; }

void TouchLookPad::Latch() const {
    if (frame_ == Time::frameCount) return;
    frame_ = Time::frameCount;
    frameDelta_ = pending_;
    pending_ = {0, 0};
}

Vec2 TouchLookPad::delta() const {
    // Latches before the live check, so drags gathered earlier are used up even while hidden and
    // cause no jump later.
    Latch();
    return Live(*this) ? frameDelta_ : Vec2(0, 0);
}

}  // namespace k9::kits
