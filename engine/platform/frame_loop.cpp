#include "engine/platform/frame_loop.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/threads.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace k9::platform {

#if defined(__EMSCRIPTEN__)
namespace {
std::function<bool()>& Frame() {
    static std::function<bool()> frame;
    return frame;
}
void OneFrame() {
    FrameJobs::RunAll();
    const bool more = Frame()();
    // The store writes behind a few times a second; the page copies the data
    // folder to IndexedDB about as often (and when it hides).
    static int frames = 0;
    if (!more || ++frames % 30 == 0)
        EM_ASM({
            if (window.k9SyncData) window.k9SyncData();
        });
    if (!more) {
        Log::Info("The game has ended; reload the page to play again");
        emscripten_cancel_main_loop();
    }
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
    Frame() = std::move(frame);
    // 0: the browser's animation frame paces it; 1: do not come back here.
    emscripten_set_main_loop(OneFrame, 0, 1);
}
#else
void RunFrameLoop(std::function<bool()> frame) {
    do FrameJobs::RunAll();
    while (frame());
}
#endif

}  // namespace k9::platform
