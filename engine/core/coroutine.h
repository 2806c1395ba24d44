#pragma once
// Sequences that run across frames, owned by the component that started them.
// A coroutine frame never outlives its owner: it ends when the owner is
// removed or its object deactivated. Rule for writers: no capturing lambdas and
// no reference parameters in a coroutine, since the frame outlives the caller.
#include <cstdint>
#include <functional>
#include <utility>
#include "engine/core/coroutine_std.h"

namespace k9 {

class Component;
struct CoroutinePromise;

struct CoroutineWait {
    enum class Kind { None, Frame, GameTime, RealTime, Until, Child };
    Kind kind = Kind::None;
    int frame = 0;     // frame in which the wait began
    double until = 0;  // due time for GameTime / RealTime
    std::function<bool()> condition;
    uint64_t child = 0;  // record id of an awaited nested coroutine
};

class Coroutine {
public:
    using promise_type = CoroutinePromise;
    using Handle = std::coroutine_handle<CoroutinePromise>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Destroy(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool Valid() const { return bool(handle_); }

    // Awaiting a coroutine runs it as a nested sequence of the same owner.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{Release()}; }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct CoroutinePromise {
    CoroutineWait wait;
    Coroutine get_return_object() { return Coroutine(Coroutine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception();
};

// co_await WaitForSeconds{0.3f}: resumes on the first later frame at or after
// that much game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Real time: runs on while the game clock is stopped.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after the next frame's updates.
struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes on the first later frame at which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const;
    void await_resume() const noexcept {}
};

// Identifies a running coroutine for StopCoroutine.
struct CoroutineId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace k9
