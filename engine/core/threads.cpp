#include "engine/core/threads.h"

#include <map>
#include <mutex>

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
        poll();
    }
}

}  // namespace k9
