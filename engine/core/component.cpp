/*
 * Passes a component's timers, coroutines and enable changes on to the current engine. Without an
 * engine, a timer request is dropped and a coroutine is refused with an error line.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace k9 {

// A copy starts with fresh engine state and no owner; its fields are copied.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), cloner_(other.cloner_) {}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag changes regardless, but the engine hears of it only once the owner is live.
    if (Engine* e = Engine::Current(); e && owner_ && e->IsLive(owner_)) e->ComponentEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    // Stays false after SetEnabled(true) until OnEnable has been marked as called.
    return enabled_ && owner_ && owner_->activeInHierarchy() && state_.enabledCalled;
}

// Needs an owner, so it must not be used from a constructor.
Transform& Component::transform() const { return owner_->transform; }

const std::string& Component::name() const { return owner_->name; }

void Component::InvokeFn(std::function<void()> fn, float seconds) {
    if (Engine* e = Engine::Current()) e->AddTimer(this, seconds, std::move(fn));
}

void Component::CancelInvoke() { ++state_.invokeGeneration; }

bool Component::IsInvoking() const {
    Engine* e = Engine::Current();
    return e && e->HasTimers(this);
}

CoroutineId Component::StartCoroutine(Coroutine co) {
    Engine* e = Engine::Current();
    if (!e || !owner_ || !owner_->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the object '{}' is inactive",
                   owner_ ? owner_->name : std::string("?"));
        return {};
    }
    // Released only after the checks, so a refused coroutine stays owned by co.
    auto h = co.Release();
    if (!h) return {};
    return CoroutineId{e->StartCoroutine(this, h)};
}

void Component::StopCoroutine(CoroutineId id) {
    // The empty id from a refused start is ignored here.
    if (Engine* e = Engine::Current(); e && id) e->StopCoroutine(id.id);
}

void Component::StopAllCoroutines() {
    if (Engine* e = Engine::Current()) e->StopCoroutinesOf(this);
}

}  // namespace k9
