#pragma once
// Behaviour attached to a scene object. The engine calls, in order:
// Awake (created) -> OnEnable -> Start (once, before the first Update) ->
// Update / LateUpdate every frame while enabled and active in the hierarchy ->
// OnDisable -> OnDestroy.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"

namespace k9 {

class GameObject;
class Transform;
class Collider;
class Engine;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine lists a component per hook it overrides: these two say, the
    // one time they run, that the type has none, and the engine drops it.
    virtual void Update() { state_.noUpdate = true; }
    virtual void LateUpdate() { state_.noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Reach a component even while it is disabled, never while its object is inactive.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Delayed call of a member after `seconds` of game time. It fires even while
    // this component is disabled or its object inactive; removal cancels it.
    template <class T>
    void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeFn([self, method] { (self->*method)(); }, seconds);
    }
    void InvokeFn(std::function<void()> fn, float seconds);
    void CancelInvoke();
    bool IsInvoking() const;

    CoroutineId StartCoroutine(Coroutine co);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Copies this component for a template copy; null when the type cannot be copied.
    std::unique_ptr<Component> Clone() const { return cloner_ ? cloner_(*this) : nullptr; }

    // Engine bookkeeping, not for scripts.
    struct State {
        bool awoken = false;
        bool started = false;
        bool enabledCalled = false;  // OnEnable ran and no OnDisable since
        bool destroyed = false;      // removal requested
        int updateIndex = -1;        // in the engine's Update list
        int lateUpdateIndex = -1;    // in its LateUpdate list
        bool noUpdate = false;       // the type does not override Update
        bool noLateUpdate = false;
        bool pendingStart = false;
        uint32_t invokeGeneration = 0;
    };
    State& EngineState() { return state_; }
    const State& EngineState() const { return state_; }

private:
    friend class GameObject;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    State state_;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Cloner cloner_ = nullptr;
};

}  // namespace k9
