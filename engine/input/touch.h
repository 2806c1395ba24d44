#pragma once
// One finger on the touch screen, as a frame sees it.
#include <cstdint>

#include "engine/core/math.h"

namespace k9 {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    // Small ids as phones report them: the lowest id not held by another finger.
    int fingerId = -1;
    Vec2 position{0, 0};       // screen pixels, origin bottom-left
    Vec2 deltaPosition{0, 0};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace k9
