/*
 * Records raw platform events in the shared InputState for the next latch. Buttons and touches
 * become queued events, so quick changes keep their order; pointer position, axes and connection
 * keep just the newest value, and movement and scroll add up. Device finger ids are mapped to
 * small ids while the finger is down, and the touch queue carries the small ones.
 */
#include "engine/input/input_feed.h"

#include <algorithm>

#include "engine/input/input_state.h"

namespace k9 {

namespace {

detail::InputState& S() { return detail::GlobalInputState(); }

// The small id of a device finger that is down, or -1.
int FingerOf(int64_t device) {
    for (auto& [d, id] : S().deviceFingers)
        if (d == device) return id;
    return -1;
}

int ReleaseFinger(int64_t device) {
    auto& fingers = S().deviceFingers;
    for (auto it = fingers.begin(); it != fingers.end(); ++it)
        if (it->first == device) {
            int id = it->second;
            fingers.erase(it);
            return id;
        }
    return -1;
}

}  // namespace

void InputFeed::SetKey(Key key, bool down) { S().keys.Feed(int(key), down); }
void InputFeed::SetMouseButton(int button, bool down) { S().mouseButtons.Feed(button, down); }
void InputFeed::SetMousePosition(Vec2 position) { S().fedMousePosition = position; }
void InputFeed::AddMouseDelta(Vec2 delta) { S().fedMouseDelta += delta; }
void InputFeed::MoveMouseTo(Vec2 position) {
    // The distance must be taken before the stored position is overwritten.
    AddMouseDelta(position - S().fedMousePosition);
    SetMousePosition(position);
}
void InputFeed::AddScroll(Vec2 delta) { S().fedScroll += delta; }

int InputFeed::TouchDown(int64_t deviceFinger, Vec2 position) {
    auto& s = S();
    int id = FingerOf(deviceFinger);
    if (id < 0) {
        // Takes the lowest free id: with 0 and 2 in use, the new finger gets 1.
        id = 0;
        while (std::any_of(s.deviceFingers.begin(), s.deviceFingers.end(), [&](auto& f) { return f.second == id; }))
            ++id;
        s.deviceFingers.emplace_back(deviceFinger, id);
    }
    s.touchEvents.push_back({detail::TouchEvent::Type::Down, id, position});
    return id;
}

void InputFeed::TouchMove(int64_t deviceFinger, Vec2 position) {
    int id = FingerOf(deviceFinger);
    if (id >= 0) S().touchEvents.push_back({detail::TouchEvent::Type::Move, id, position});
}

void InputFeed::TouchUp(int64_t deviceFinger, Vec2 position) {
    // The id is free again at once, and an up for a finger not in the map, as after ReleaseAll, is
    // dropped.
    int id = ReleaseFinger(deviceFinger);
    if (id >= 0) S().touchEvents.push_back({detail::TouchEvent::Type::Up, id, position});
}

void InputFeed::TouchCancel(int64_t deviceFinger) {
    int id = ReleaseFinger(deviceFinger);
    if (id >= 0) S().touchEvents.push_back({detail::TouchEvent::Type::Cancel, id, Vec2(0)});
}

void InputFeed::SetGamepadConnected(bool connected) {
    auto& s = S();
    s.fedGamepadConnected = connected;
    if (!connected) {
        // Held buttons go up through the queue, so scripts see the release; the axes would
        // otherwise keep their last values.
        s.gamepadButtons.ReleaseAll();
        std::fill(std::begin(s.fedGamepadAxes), std::end(s.fedGamepadAxes), 0.0f);
    }
}
void InputFeed::SetGamepadButton(GamepadButton button, bool down) { S().gamepadButtons.Feed(int(button), down); }
void InputFeed::SetGamepadAxis(GamepadAxis axis, float value) {
    int i = int(axis);
    if (i >= 0 && i < kGamepadAxisCount) S().fedGamepadAxes[i] = value;
}

// Button events still waiting are discarded, so a press not yet latched is never seen. Touch
// events stay queued, with a Cancel added for each finger down.
void InputFeed::ReleaseAll() {
    auto& s = S();
    s.keys.ReleaseAll();
    s.mouseButtons.ReleaseAll();
    s.gamepadButtons.ReleaseAll();
    for (auto& [device, id] : s.deviceFingers) s.touchEvents.push_back({detail::TouchEvent::Type::Cancel, id, Vec2(0)});
    s.deviceFingers.clear();
}

void InputFeed::SetFocused(bool focused) {
    auto& s = S();
    // Only the change from focused to unfocused counts; repeated losses release nothing more.
    if (!focused && s.fedFocused) {
        s.fedFocusLost = true;
        ReleaseAll();
    }
    s.fedFocused = focused;
}

}  // namespace k9
