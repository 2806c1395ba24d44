#pragma once
// SDK events arrive on the SDKs' own threads; the adapters' handlers touch
// game state, so every event is queued here and run on the main thread at the
// start of the next frame.
#include <functional>

#include "engine/core/engine.h"

namespace Orvex {

class SdkEventQueue {
public:
    // Any thread.
    static void Post(std::function<void()> handler);
    // Main thread: runs what was queued before the call; handlers queued while
    // draining wait for the next frame.
    static void Drain();
    static void Clear();
    static size_t Pending();
};

// Drains the queue in the engine's early update.
class SdkEventPump : public k9::EngineSystem {
public:
    void EarlyUpdate() override { SdkEventQueue::Drain(); }
};

}  // namespace Orvex
