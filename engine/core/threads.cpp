/*
 * Spreads a loop over short-lived helper threads and keeps the table of frame polls. Loop threads
 * draw indices from one shared counter, so a slow item does not hold up the rest. Polls run in the
 * order of their ids, which is the order they were added.
 */
#include "engine/core/threads.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace k9 {

namespace {
struct Jobs {
    std::mutex mutex;
    std::map<int, std::function<void()>> polls;
    int nextId = 1;
};
Jobs& State() {
    static Jobs jobs;
    return jobs;
}
}  // namespace

void ParallelFor(int count, const std::function<void(int)>& fn) {
    if (count <= 0) return;
    if constexpr (kHasThreads) {
        // The calling thread works too: 100 items on 4 cores give 3 helpers. hardware_concurrency
        // may return 0, which makes this -1 and leads to the plain loop below.
        const int helpers = std::min({count - 1, int(std::thread::hardware_concurrency()) - 1, 7});
        if (helpers > 0) {
            std::atomic<int> next{0};
            auto work = [&] {
                for (int i; (i = next.fetch_add(1, std::memory_order_relaxed)) < count;) fn(i);
            };
            std::vector<std::thread> threads;
            threads.reserve(size_t(helpers));
            for (int t = 0; t < helpers; ++t) threads.emplace_back(work);
            work();
            // The helpers use next and fn by reference, so they must end before this returns.
            for (auto& t : threads) t.join();
            return;
        }
    }
    for (int i = 0; i < count; ++i) fn(i);
}

int FrameJobs::Add(std::function<void()> poll) {
    Jobs& j = State();
    std::lock_guard lock(j.mutex);
    int id = j.nextId++;
    j.polls.emplace(id, std::move(poll));
    return id;
}

void FrameJobs::Remove(int id) {
    Jobs& j = State();
    std::lock_guard lock(j.mutex);
    j.polls.erase(id);
}

void FrameJobs::RunAll() {
    Jobs& j = State();
    std::map<int, std::function<void()>> copy;
    {
        std::lock_guard lock(j.mutex);
        if (j.polls.empty()) return;
        copy = j.polls;
    }
    // A poll may add or remove polls; each runs once, if it is still there.
    for (auto& [id, poll] : copy) {
        {
            std::lock_guard lock(j.mutex);
            if (!j.polls.count(id)) continue;
        }
        // Called with the mutex free, or a poll that uses Add or Remove would deadlock.
        poll();
    }
}

}  // namespace k9
