/*
 * Turns SDL's performance counter into seconds between one tick and the next, the first counted
 * from construction, then clamps them.
 */
#include "engine/platform/frame_clock.h"

#include <SDL.h>

namespace k9::platform {

FrameClock::FrameClock() : last_(SDL_GetPerformanceCounter()) {}

float FrameClock::Tick() {
    uint64_t now = SDL_GetPerformanceCounter();
    double seconds = double(now - last_) / double(SDL_GetPerformanceFrequency());
    last_ = now;
    return ClampFrameTime(seconds);
}

}  // namespace k9::platform
