#pragma once
// Whether this build starts threads of its own. The browser build has none, so
// any static host can serve it (no cross-origin isolation headers): what runs
// on a thread elsewhere runs on the main thread there, between frames, through
// the frame jobs below. The desktop and phone builds keep their threads.
#include <functional>

namespace k9 {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

// Work polled once a frame on the main thread, before the engine's step.
class FrameJobs {
public:
    static int Add(std::function<void()> poll);
    static void Remove(int id);
    static void RunAll();
};

}  // namespace k9
