#pragma once
// What scripts read: the input of this frame, latched once at the start of
// the frame by InputSystem. Positions are screen pixels with the origin at the
// bottom-left corner and +y up.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace k9 {

class Input {
public:
    // Pointer movement axes "Mouse X" and "Mouse Y" are the pointer's movement this
    // frame in pixels times this factor. When the mouse did not move and a finger
    // is down, the first finger's movement stands in, so drags turn cameras on phones.
    static constexpr float kPointerAxisScale = 0.1f;
    // Stick travel below this counts as rest for "Horizontal" and "Vertical".
    static constexpr float kStickDeadZone = 0.2f;

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);  // went down this frame
    static bool GetKeyUp(Key key);    // went up this frame
    static bool anyKey();
    static bool anyKeyDown();

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();
    static Vec2 mouseDelta();  // pixels this frame, +y up
    static Vec2 mouseScrollDelta();

    // "Mouse X", "Mouse Y": pointer movement (see kPointerAxisScale).
    // "Horizontal", "Vertical": -1..1 from A/D or the arrows, W/S or the arrows, and the
    // left stick; no smoothing. An unknown name reads 0 and is reported once.
    static float GetAxis(std::string_view name);

    static int touchCount();
    // Touches in the order their fingers went down. An ended touch stays one frame.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();

    static bool gamepadConnected();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);

    // Whether the window has the input focus, and whether it lost it since the last frame.
    static bool hasFocus();
    static bool focusLost();

    // Scripts ask for the pointer to be held and hidden while the mouse looks around
    // (pointer movement still arrives as mouseDelta); the platform applies it.
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();

    // Turns what was fed since the last latch into this frame's state. InputSystem calls
    // it; LatchFrame does it once per engine frame however many systems ask.
    static void Latch();
    static void LatchFrame(int frame);
    // Forgets everything, fed and latched (a fresh engine, a test).
    static void Reset();
};

}  // namespace k9
