#pragma once
// On-screen controls: a hold button, a thumb stick and a look pad, fed by the
// UI's pointer events. Reads are stable within a frame, so several scripts can
// read the same control. A control that is switched off, hidden, or under a
// zero scale reads as released: the success dialog shrinks the layouts to
// nothing and the player must not be left steering or firing.
#include "engine/core/core.h"
#include "engine/ui/pointer_events.h"

namespace k9::kits {

// True while the object is active and no scale on the way up is zero.
bool ControlIsLive(const GameObject& object);

class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

    bool held() const;
    // Went down this frame.
    bool pressed() const;

    // For code and tests: press and release as a finger would.
    void Press() { OnPointerDown({}); }
    void Release() { OnPointerUp({}); }

private:
    int pointer_ = 0;
    bool down_ = false;
    int pressFrame_ = -1;
};

class TouchStick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float radius = 80;  // screen pixels of travel for full deflection

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

    // -1..1 on each axis, +y forward.
    Vec2 value() const;

private:
    Vec2 centre_{0, 0};
    Vec2 value_{0, 0};
    bool held_ = false;
};

class TouchLookPad : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float sensitivity = 0.15f;  // degrees per pixel

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnDisable() override;

    // Degrees to turn this frame (yaw, pitch).
    Vec2 delta() const;
    void AddDrag(Vec2 pixels);

private:
    void Latch() const;
    mutable Vec2 pending_{0, 0};
    mutable Vec2 frameDelta_{0, 0};
    mutable int frame_ = -1;
    bool held_ = false;
};

}  // namespace k9::kits
