#pragma once
// Pointer events the UI system delivers to components of UI objects. A
// component takes part by also deriving from one of the handler interfaces;
// only enabled components on active objects are told.
//
// The press goes to the nearest object, from the one hit upward, that has a
// down handler; its release goes to that same object wherever the pointer is.
// A click goes to the nearest click handler when the pointer is released over
// the same handler it was pressed on.
#include "engine/core/math.h"

namespace k9 {

inline constexpr int kMousePointerId = -1;  // touches use their fingerId

struct PointerEventData {
    int pointerId = kMousePointerId;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 delta{0, 0};          // movement since the previous frame
    Vec2 pressPosition{0, 0};  // where this press began
    int button = 0;            // mouse button; 0 for touches
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
    // Asked at press and release; a handler that says no takes no press (it still blocks
    // what lies under it).
    virtual bool AcceptsPress() const { return true; }
};

// Told every frame the pointer moves while pressed, by the nearest drag handler
// above the object pressed.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace k9
