#pragma once
// The game clock. deltaTime is the real step scaled by timeScale; timers and
// game-time waits run on `time` and stand still at speed 0.
namespace k9 {

class Time {
public:
    static inline float deltaTime = 0;          // scaled step of this frame
    static inline float unscaledDeltaTime = 0;  // real step of this frame
    static inline float timeScale = 1;          // game speed, settable
    static inline double time = 0;              // game time since start
    static inline double unscaledTime = 0;      // real time since start
    static inline int frameCount = 0;           // frames stepped

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        time = unscaledTime = 0;
        frameCount = 0;
    }
};

// Slack for comparing accumulated step sums with a due time.
inline constexpr double kTimeEpsilon = 1e-6;

// Whether `elapsed` seconds, summed from frame steps, have reached `duration`:
// 72 steps of 1/60 s fall a hair short of 1.2 s, and must not cost a frame.
inline constexpr bool Elapsed(double elapsed, double duration) { return elapsed + kTimeEpsilon >= duration; }

}  // namespace k9
