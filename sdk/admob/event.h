#pragma once
// An SDK event: handlers are added and removed from the game's thread and
// raised from the SDK's thread.
#include <functional>
#include <map>
#include <mutex>

namespace sdk::admob {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.emplace(++nextId_, std::move(h));
        return nextId_;
    }
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        handlers_.erase(id);
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void Raise(Args... args) const {
        std::map<int, Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& [id, h] : copy) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::map<int, Handler> handlers_;
    int nextId_ = 0;
};

}  // namespace sdk::admob
