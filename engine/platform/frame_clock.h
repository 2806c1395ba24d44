#pragma once
// Real frame time for the windowed loop. A stall (a dragged window, a
// breakpoint, a slow load) is clamped so the world never jumps.
#include <cstdint>

namespace k9::platform {

inline constexpr float kMaxFrameTime = 0.1f;
inline constexpr float kMinFrameTime = 1.0f / 1000.0f;

inline float ClampFrameTime(double seconds) {
    if (!(seconds > kMinFrameTime)) return kMinFrameTime;  // also catches NaN and a clock going back
    if (seconds > kMaxFrameTime) return kMaxFrameTime;
    return float(seconds);
}

class FrameClock {
public:
    FrameClock();
    // Seconds since the previous Tick (or construction), clamped.
    float Tick();

private:
    uint64_t last_;
};

}  // namespace k9::platform
