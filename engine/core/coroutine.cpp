/*
 * Turns a co_await on one of the wait types into a record of what the coroutine waits for. Each
 * await_suspend first resets the wait in the promise, so no condition or child id from an earlier
 * wait stays behind, then stamps the current frame. Engine::WaitSatisfied later reads that record
 * to decide when to resume. An exception that leaves a coroutine is logged and goes no further.
 */
#include "engine/core/coroutine.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace k9 {

void CoroutinePromise::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error("Coroutine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("Coroutine ended by an unknown exception");
    }
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = CoroutineWait::Kind::GameTime;
    w.frame = Time::frameCount;
    w.until = Time::time + double(seconds);
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = CoroutineWait::Kind::RealTime;
    w.frame = Time::frameCount;
    w.until = Time::unscaledTime + double(seconds);
}

void WaitForNextFrame::await_suspend(Coroutine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = CoroutineWait::Kind::Frame;
    w.frame = Time::frameCount;
}

void WaitUntil::await_suspend(Coroutine::Handle h) const {
    auto& w = h.promise().wait;
    w = {};
    w.kind = CoroutineWait::Kind::Until;
    w.frame = Time::frameCount;
    w.condition = condition;
}

void Coroutine::Awaiter::await_suspend(Handle parent) {
    auto& w = parent.promise().wait;
    w = {};
    w.kind = CoroutineWait::Kind::Child;
    w.frame = Time::frameCount;
    Engine* e = Engine::Current();
    if (!e) {
        // The awaiter holds a bare handle that nothing else owns, so the child is freed here and
        // the parent waits as for the next frame.
        child.destroy();
        w.kind = CoroutineWait::Kind::Frame;
        return;
    }
    w.child = e->AdoptChildCoroutine(parent, child);
}

}  // namespace k9
