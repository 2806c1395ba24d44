#pragma once
// The feeding side of the input: the platform's event pump, tests and the
// autoplay driver push raw events here between frames; the next frame's latch
// makes them visible to scripts through Input.
//
// Conventions for the platform: positions are screen pixels with the origin at
// the bottom-left (flip the window's y), mouse deltas and stick y are +up.
// Ignore the mouse events the system synthesises from touches: fingers come in
// through TouchDown/TouchMove/TouchUp and the UI treats them as their own pointers.
#include <cstdint>

#include "engine/core/math.h"
#include "engine/input/key.h"

namespace k9 {

class InputFeed {
public:
    static void SetKey(Key key, bool down);
    static void SetMouseButton(int button, bool down);
    // Where the pointer is now; does not count as movement for the pointer axes.
    static void SetMousePosition(Vec2 position);
    // Relative movement in pixels (+y up), summed until the next frame.
    static void AddMouseDelta(Vec2 delta);
    // Moves the pointer to a position and counts the distance as movement.
    static void MoveMouseTo(Vec2 position);
    static void AddScroll(Vec2 delta);

    // deviceFinger is whatever id the device gives a finger; it is mapped onto the
    // small fingerId scripts see. TouchDown returns that id.
    static int TouchDown(int64_t deviceFinger, Vec2 position);
    static void TouchMove(int64_t deviceFinger, Vec2 position);
    static void TouchUp(int64_t deviceFinger, Vec2 position);
    static void TouchCancel(int64_t deviceFinger);

    static void SetGamepadConnected(bool connected);
    static void SetGamepadButton(GamepadButton button, bool down);
    static void SetGamepadAxis(GamepadAxis axis, float value);

    // The window lost focus: everything held is released at the next frame.
    static void ReleaseAll();
    // The window gained or lost the input focus (minimised, hidden, the app sent
    // to the background all count as lost). Losing it also releases everything held.
    static void SetFocused(bool focused);
};

}  // namespace k9
