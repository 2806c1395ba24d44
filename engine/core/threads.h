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

// Runs fn(i) for every i in [0, count) spread over the cores and returns when
// all are done; fn must be safe to run on several threads at once. Without
// threads (or for a count of 1) it runs them in order on this thread.
void ParallelFor(int count, const std::function<void(int)>& fn);

// Work polled once a frame on the main thread, before the engine's step.
class FrameJobs {
public:
    static int Add(std::function<void()> poll);
    static void Remove(int id);
    static void RunAll();
};

}  // namespace k9
