#pragma once
// The frame loop. One Engine exists at a time (the game's, or a test's).
// Order of a frame: scene swap -> clock -> early systems (input) -> physics
// (triggers) -> pending Starts -> Update -> timers -> coroutines ->
// LateUpdate -> late systems -> removals -> settings flush -> render.
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace k9 {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void EarlyUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void PostLateUpdate() {}
    virtual void Render() {}
    // Before a scene's objects are torn down.
    virtual void OnSceneUnloading(Scene&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine* Current() { return current_; }

    // Builds and activates a scene at once (start-up and tests).
    void StartScene(const std::string& name);
    void StartScene(int index);
    // Activates a scene built by the caller (tests build scenes by hand).
    Scene& StartScene(std::unique_ptr<Scene> scene);
    Scene& NewEmptyScene(const std::string& name = "Test");

    // Steps one frame with the given real time step.
    void Step(float realDt);
    void StepFrames(int frames, float realDt = 1.0f / 60.0f);
    void Advance(float seconds, float realDt = 1.0f / 60.0f);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }
    // Async loads complete on the main thread at the next frame instead of a worker (repeatable runs).
    bool synchronousLoads = false;
    // Async loads build on the main thread, a part a frame, as they do in a build without threads.
    bool mainThreadLoads = false;

    // Engine internals used by objects and components.
    void ObjectBecameActive(GameObject* go);
    void ObjectBecameInactive(GameObject* go);
    void ComponentAttached(Component* c);
    void ComponentEnabledChanged(Component* c);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void AddTimer(Object* owner, double delay, std::function<void()> fn);
    bool HasTimers(const Component* owner) const;
    uint64_t StartCoroutine(Component* owner, Coroutine::Handle h);
    uint64_t AdoptChildCoroutine(Coroutine::Handle parent, Coroutine::Handle child);
    void StopCoroutine(uint64_t id);
    void StopCoroutinesOf(const Component* owner);
    void RequestLoad(std::shared_ptr<AsyncOperation> op);
    // A load of that scene already requested and not yet swapped in, if any.
    std::shared_ptr<AsyncOperation> PendingLoad(int buildIndex) const;
    bool IsLive(const GameObject* go) const;
    size_t pendingTimerCount() const { return timers_.size(); }
    size_t coroutineCount() const { return coroutines_.size(); }
    void ForEachLiveScene(const std::function<bool(Scene&)>& fn);

private:
    struct Timer {
        double due;
        uint64_t seq;
        std::shared_ptr<ObjectHandle> owner;
        uint32_t generation;
        bool isComponent;
        std::function<void()> fn;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct CoroutineRecord {
        uint64_t id;
        std::shared_ptr<ObjectHandle> owner;
        Component* ownerRaw;
        Coroutine::Handle handle;
        uint64_t parent = 0;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    void ActivateSceneObjects(Scene& scene);
    void RunPendingStarts();
    void RunUpdates(bool late);
    void CompactUpdateLists();
    void RunTimers();
    void RunCoroutines();
    void ResumeRecord(CoroutineRecord& rec);
    bool WaitSatisfied(const CoroutineRecord& rec) const;
    void FinishRecord(CoroutineRecord& rec);
    void ProcessDestroyQueue();
    void ProcessLoads();
    void SwapInScene(std::unique_ptr<Scene> scene);
    void UnloadScene(Scene& scene);
    void DestroyNow(GameObject* go);
    void DisableAndDestroyCallbacks(GameObject* go);
    void DestroyCallbacks(GameObject* go);
    void Enable(Component* c);
    void Disable(Component* c);
    void RegisterUpdate(Component* c);
    void UnregisterUpdate(Component* c);
    void AwakeAndEnable(GameObject* go, bool queueStarts);
    CoroutineRecord* FindRecord(uint64_t id);

    static inline Engine* current_ = nullptr;

    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    // Components by the hook they override; a hole (null) stays until the frame's end.
    std::vector<Component*> updateList_, lateUpdateList_;
    bool updateListHasHoles_ = false;
    std::vector<Component*> pendingStarts_;
    std::vector<std::shared_ptr<ObjectHandle>> destroyQueue_;
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    uint64_t timerSeq_ = 0;
    std::vector<std::unique_ptr<CoroutineRecord>> coroutines_;
    uint64_t nextCoroutineId_ = 1;
    std::vector<EngineSystem*> systems_;
    std::vector<std::shared_ptr<AsyncOperation>> loads_;
    bool quit_ = false;
    bool inFrame_ = false;
};

// Quit the game at the end of the frame.
void ApplicationQuit();

}  // namespace k9
