/*
 * Carries SDK callbacks from the threads that raise them to the one that calls Drain, in posted
 * order, through one list under a mutex.
 */
#include "game/ads/adapters/sdk_event_queue.h"

#include <mutex>
#include <vector>

namespace Orvex {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> items;
};
Queue& Q() {
    static Queue q;
    return q;
}
}  // namespace

void SdkEventQueue::Post(std::function<void()> handler) {
    std::lock_guard lock(Q().mutex);
    Q().items.push_back(std::move(handler));
}

void SdkEventQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(Q().mutex);
        batch.swap(Q().items);
    }
    // Runs unlocked, so a handler may post; what it posts waits for the next Drain.
    for (auto& fn : batch) fn();
}

void SdkEventQueue::Clear() {
    // Declared before the lock, so the dropped handlers are destroyed after it is released.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(Q().mutex);
    dropped.swap(Q().items);
}

size_t SdkEventQueue::Pending() {
    std::lock_guard lock(Q().mutex);
    return Q().items.size();
}

}  // namespace Orvex
