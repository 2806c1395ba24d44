/*
 * Gives scripts one fixed view of the input per frame. The feeding side queues or overwrites
 * values in the shared InputState, and Latch moves them into the fields the getters here read, so
 * between latches the getters keep their answers. Button and touch events may wait in their queues
 * for a later latch, while positions, axes and focus are simply taken over. LatchFrame wraps Latch
 * so that repeated calls for one frame change nothing. The cursor lock goes the other way and
 * skips the latch.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input_state.h"

namespace k9 {

namespace detail {
InputState& GlobalInputState() {
    static InputState state;
    return state;
}
}  // namespace detail

namespace {

detail::InputState& S() { return detail::GlobalInputState(); }

bool IsOver(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// Drops the touches that ended last frame, applies the queued events, then works out deltas and
// Moved. Entry i of before belongs to entry i of touches, so both must grow together.
void LatchTouches(detail::InputState& s) {
    std::erase_if(s.touches, [](const Touch& t) { return IsOver(t.phase); });
    std::vector<Vec2> before;
    before.reserve(s.touches.size());
    for (Touch& t : s.touches) {
        before.push_back(t.position);
        t.phase = TouchPhase::Stationary;
    }

    // A finger that went down this frame shows Began for a whole frame before it can end;
    // its later events wait for the next frame, in order.
    std::vector<int> deferredFingers;
    // With Down, Move and Up queued for one finger, this latch shows Began at the moved position
    // and keeps Up here; the next latch shows Ended.
    std::vector<detail::TouchEvent> later;
    using Type = detail::TouchEvent::Type;
    for (const auto& e : s.touchEvents) {
        // Once one event of a finger waits, its later ones must wait too, or they would overtake
        // it.
        if (std::find(deferredFingers.begin(), deferredFingers.end(), e.fingerId) != deferredFingers.end()) {
            later.push_back(e);
            continue;
        }
        auto it =
            std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
        Touch* t = it == s.touches.end() ? nullptr : &*it;
        bool defer = false;
        switch (e.type) {
            case Type::Down:
                if (!t) {
                    s.touches.push_back(Touch{e.fingerId, e.position, Vec2(0), TouchPhase::Began});
                    before.push_back(e.position);
                } else if (IsOver(t->phase)) {
                    // The finger was lifted and came down again between latches. The old touch
                    // shows its end this frame, and the next latch erases it before this Down
                    // starts a new one.
                    defer = true;
                } else {
                    t->position = e.position;
                }
                break;
            case Type::Move:
                if (t && !IsOver(t->phase)) t->position = e.position;
                break;
            case Type::Up:
            case Type::Cancel:
                if (!t || IsOver(t->phase)) break;
                if (t->phase == TouchPhase::Began) {
                    defer = true;
                } else {
                    // Cancel events carry a zero position, so a canceled touch keeps its last
                    // known one.
                    if (e.type == Type::Up) t->position = e.position;
                    t->phase = e.type == Type::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                break;
        }
        if (defer) {
            deferredFingers.push_back(e.fingerId);
            later.push_back(e);
        }
    }
    s.touchEvents.swap(later);

    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        // A new touch keeps a zero delta, even if a Move already shifted it this frame.
        if (t.phase == TouchPhase::Began) continue;
        t.deltaPosition = t.position - before[i];
        if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0)) t.phase = TouchPhase::Moved;
    }
}

float KeyAxis(Key plus, Key minus, Key plusAlt, Key minusAlt) {
    float v = 0;
    if (Input::GetKey(plus) || Input::GetKey(plusAlt)) v += 1;
    if (Input::GetKey(minus) || Input::GetKey(minusAlt)) v -= 1;
    return v;
}

float StickAxis(GamepadAxis a) {
    float v = Input::GetGamepadAxis(a);
    // Values outside the dead zone are not rescaled: 0.19 reads 0, 0.25 stays 0.25.
    return std::abs(v) < Input::kStickDeadZone ? 0.0f : v;
}

}  // namespace

bool Input::GetKey(Key key) { return S().keys.Held(int(key)); }
bool Input::GetKeyDown(Key key) { return S().keys.Down(int(key)); }
bool Input::GetKeyUp(Key key) { return S().keys.Up(int(key)); }
bool Input::anyKey() { return S().keys.AnyHeld() || S().mouseButtons.AnyHeld(); }
bool Input::anyKeyDown() { return S().keys.AnyDown() || S().mouseButtons.AnyDown(); }

bool Input::GetMouseButton(int button) { return S().mouseButtons.Held(button); }
bool Input::GetMouseButtonDown(int button) { return S().mouseButtons.Down(button); }
bool Input::GetMouseButtonUp(int button) { return S().mouseButtons.Up(button); }
Vec2 Input::mousePosition() { return S().mousePosition; }
Vec2 Input::mouseDelta() { return S().mouseDelta; }
Vec2 Input::mouseScrollDelta() { return S().scrollDelta; }

float Input::GetAxis(std::string_view name) {
    auto& s = S();
    if (name == "Mouse X" || name == "Mouse Y") {
        Vec2 d = s.mouseDelta;
        if (d == Vec2(0) && !s.touches.empty()) d = s.touches.front().deltaPosition;
        return (name == "Mouse X" ? d.x : d.y) * kPointerAxisScale;
    }
    // D with the stick at 0.5 sums to 1.5 and clamps to 1; A with the same stick gives -0.5.
    if (name == "Horizontal")
        return std::clamp(KeyAxis(Key::D, Key::A, Key::RightArrow, Key::LeftArrow) + StickAxis(GamepadAxis::LeftX),
                          -1.0f, 1.0f);
    if (name == "Vertical")
        return std::clamp(KeyAxis(Key::W, Key::S, Key::UpArrow, Key::DownArrow) + StickAxis(GamepadAxis::LeftY), -1.0f,
                          1.0f);
    // Reset does not clear this set, so a name is reported once per process.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) Log::Error("Input axis \"{}\" is not set up", name);
    return 0;
}

int Input::touchCount() { return int(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    if (index < 0 || index >= int(t.size())) {
        Log::Error("Touch index {} out of range ({} touches)", index, t.size());
        return Touch{};
    }
    return t[size_t(index)];
}

const std::vector<Touch>& Input::touches() { return S().touches; }

bool Input::gamepadConnected() { return S().gamepadConnected; }
bool Input::hasFocus() { return S().focused; }
bool Input::focusLost() { return S().focusLost; }
void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }
bool Input::cursorLocked() { return S().cursorLocked; }
bool Input::GetGamepadButton(GamepadButton b) { return S().gamepadButtons.Held(int(b)); }
bool Input::GetGamepadButtonDown(GamepadButton b) { return S().gamepadButtons.Down(int(b)); }
bool Input::GetGamepadButtonUp(GamepadButton b) { return S().gamepadButtons.Up(int(b)); }
float Input::GetGamepadAxis(GamepadAxis a) {
    int i = int(a);
    return i >= 0 && i < kGamepadAxisCount ? S().gamepadAxes[i] : 0.0f;
}

void Input::Latch() {
    auto& s = S();
    s.keys.Latch();
    s.mouseButtons.Latch();
    s.gamepadButtons.Latch();
    s.mousePosition = s.fedMousePosition;
    // Movement is summed between latches, so taking it also zeroes the sum; otherwise it would
    // count again next frame.
    s.mouseDelta = std::exchange(s.fedMouseDelta, Vec2(0));
    s.scrollDelta = std::exchange(s.fedScroll, Vec2(0));
    LatchTouches(s);
    s.gamepadConnected = s.fedGamepadConnected;
    // A loss followed by a regain between latches still shows here for one frame, with focused
    // true.
    s.focusLost = s.fedFocusLost;
    s.fedFocusLost = false;
    s.focused = s.fedFocused;
    std::copy(std::begin(s.fedGamepadAxes), std::end(s.fedGamepadAxes), std::begin(s.gamepadAxes));
}

void Input::LatchFrame(int frame) {
    auto& s = S();
    if (s.latchedFrame == frame) return;
    s.latchedFrame = frame;
    Latch();
}

// latchedFrame returns to -1 as well, so the next LatchFrame latches even if the frame number
// repeats.
void Input::Reset() { S() = detail::InputState{}; }

}  // namespace k9
