#pragma once
// The state shared by the feeding side (platform, tests, autoplay) and the
// reading side (scripts). Not for scripts: use Input and InputFeed.
#include <bitset>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key.h"
#include "engine/input/touch.h"

namespace k9::detail {

// Up/down controls latched once a frame. A press and release that both arrive
// between two frames are spread over two frames, so no press is lost and
// "went down" is seen for exactly one frame.
template <int N>
class ButtonLatch {
public:
    void Feed(int index, bool down) {
        if (index >= 0 && index < N) events_.push_back({index, down});
    }
    void Latch() {
        prev_ = cur_;
        std::bitset<N> changed, deferred;
        std::vector<Event> later;
        for (const Event& e : events_) {
            if (deferred[size_t(e.index)]) {
                later.push_back(e);
            } else if (cur_[size_t(e.index)] == e.down) {
                continue;
            } else if (changed[size_t(e.index)]) {
                deferred[size_t(e.index)] = true;
                later.push_back(e);
            } else {
                cur_[size_t(e.index)] = e.down;
                changed[size_t(e.index)] = true;
            }
        }
        events_.swap(later);
    }
    void ReleaseAll() {
        events_.clear();
        for (int i = 0; i < N; ++i)
            if (cur_[size_t(i)]) events_.push_back({i, false});
    }
    void Reset() { *this = ButtonLatch{}; }

    bool Held(int i) const { return InRange(i) && cur_[size_t(i)]; }
    bool Down(int i) const { return InRange(i) && cur_[size_t(i)] && !prev_[size_t(i)]; }
    bool Up(int i) const { return InRange(i) && !cur_[size_t(i)] && prev_[size_t(i)]; }
    bool AnyHeld() const { return cur_.any(); }
    bool AnyDown() const { return (cur_ & ~prev_).any(); }

private:
    struct Event {
        int index;
        bool down;
    };
    static bool InRange(int i) { return i >= 0 && i < N; }
    std::bitset<N> cur_, prev_;
    std::vector<Event> events_;
};

struct TouchEvent {
    enum class Type : uint8_t { Down, Move, Up, Cancel } type;
    int fingerId;
    Vec2 position;
};

struct InputState {
    ButtonLatch<kKeyCount> keys;
    ButtonLatch<kMouseButtonCount> mouseButtons;
    ButtonLatch<kGamepadButtonCount> gamepadButtons;

    // Fed, not yet latched.
    Vec2 fedMousePosition{0, 0};
    Vec2 fedMouseDelta{0, 0};
    Vec2 fedScroll{0, 0};
    std::vector<TouchEvent> touchEvents;
    std::vector<std::pair<int64_t, int>> deviceFingers;  // device finger id -> our small id
    float fedGamepadAxes[kGamepadAxisCount] = {};
    bool fedGamepadConnected = false;
    bool fedFocused = true;
    bool fedFocusLost = false;  // lost since the last latch, even if back already

    // This frame's view.
    Vec2 mousePosition{0, 0};
    Vec2 mouseDelta{0, 0};
    Vec2 scrollDelta{0, 0};
    std::vector<Touch> touches;
    float gamepadAxes[kGamepadAxisCount] = {};
    bool gamepadConnected = false;
    bool focused = true;
    bool focusLost = false;

    // Asked by scripts, applied by the platform: the pointer hidden and held for looking.
    bool cursorLocked = false;

    int latchedFrame = -1;
};

InputState& GlobalInputState();

}  // namespace k9::detail
