/*
 * Runs the game frame by frame: it swaps scenes, advances the clock, calls component hooks, timers
 * and coroutines, and removes objects. Step fixes the order, and the other methods feed the lists
 * it drains. Callbacks may add, disable or destroy things at almost any point, so lists are walked
 * by index, entries are nulled instead of erased during a pass, and destruction waits in a queue
 * until the hooks have run. The flags in a component's EngineState make the hooks idempotent, so
 * activation can be reported twice without a second Awake or OnEnable.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace k9 {

void NotifySceneLoaded(Scene& scene);

Engine::Engine() {
    if (current_) Log::Error("A second engine was created while one is running");
    current_ = this;
    Time::Reset();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    persistent_->SetLive(true);
    // A placeholder scene, so activeScene() is not null before the first StartScene.
    active_ = std::make_unique<Scene>("Empty");
    active_->SetLive(true);
}

Engine::~Engine() {
    // Workers are joined before their operations are freed. Coroutine frames go next, while the
    // objects their locals may point to still exist.
    for (auto& op : loads_)
        if (op->worker.joinable()) op->worker.join();
    loads_.clear();
    for (auto& rec : coroutines_)
        if (rec->handle) rec->handle.destroy();
    coroutines_.clear();
    for (auto* s : systems_) {
        if (active_) s->OnSceneUnloading(*active_);
        s->OnSceneUnloading(*persistent_);
    }
    if (active_) UnloadScene(*active_);
    UnloadScene(*persistent_);
    // Catches coroutines that OnDisable or OnDestroy started during the unloading above. current_
    // is cleared last, so those callbacks can still reach the engine.
    for (auto& rec : coroutines_)
        if (rec->handle) rec->handle.destroy();
    coroutines_.clear();
    active_.reset();
    persistent_.reset();
    if (current_ == this) current_ = nullptr;
}

// ---- scenes ---------------------------------------------------------------

void Engine::StartScene(const std::string& name) {
    int index = SceneManager::IndexOf(name);
    if (index < 0) {
        Log::Error("Scene '{}' couldn't be loaded because it is not in the build list", name);
        return;
    }
    StartScene(index);
}

void Engine::StartScene(int index) {
    const SceneBuilder* builder = SceneManager::BuilderOf(index);
    if (!builder) {
        Log::Error("Scene with build index {} couldn't be loaded because it is not in the build list", index);
        return;
    }
    // The scene is built in full before the swap. It is not live yet, so adding objects to it runs
    // no hooks, and the old scene stays active meanwhile.
    auto scene = std::make_unique<Scene>(SceneManager::NameOf(index), index);
    LoadContext ctx;
    (*builder)(*scene, ctx);
    ctx.RunAll();
    SwapInScene(std::move(scene));
}

Scene& Engine::StartScene(std::unique_ptr<Scene> scene) {
    Scene* raw = scene.get();
    SwapInScene(std::move(scene));
    return *raw;
}

Scene& Engine::NewEmptyScene(const std::string& name) { return StartScene(std::make_unique<Scene>(name)); }

void Engine::RequestLoad(std::shared_ptr<AsyncOperation> op) { loads_.push_back(std::move(op)); }

std::shared_ptr<AsyncOperation> Engine::PendingLoad(int buildIndex) const {
    for (auto& op : loads_)
        if (op->buildIndex == buildIndex && !op->isDone()) return op;
    return nullptr;
}

void Engine::ProcessLoads() {
    if (loads_.empty()) return;
    // One swap per frame boundary, in request order.
    auto& op = loads_.front();
    // Builds on the main thread. The first call creates the scene and runs its builder, and later
    // calls run one part each, unless inParts is false and everything is finished at once. A load
    // with a worker skips this block, since a thread stays joinable until it is joined, and just
    // waits for built.
    if (!op->built && !op->worker.joinable()) {
        if (!op->build) {
            op->scene = std::make_unique<Scene>(op->sceneName, op->buildIndex);
            op->build = std::make_unique<LoadContext>(&op->buildProgress);
            if (const SceneBuilder* builder = SceneManager::BuilderOf(op->buildIndex))
                (*builder)(*op->scene, *op->build);
        } else {
            op->build->RunNext();
        }
        if (!op->inParts) op->build->RunAll();
        if (op->build->done()) {
            op->build.reset();
            op->built = true;
        }
    }
    // A finished load that may not activate yet stays at the front, so the loads requested after
    // it wait too.
    if (!op->built || !op->allowSceneActivation) return;
    if (op->worker.joinable()) op->worker.join();
    // op refers into loads_, so a shared copy must keep the operation alive past the erase. The
    // entry goes before the swap because set-up code in the new scene may request another load and
    // grow the list.
    std::shared_ptr<AsyncOperation> keep = op;
    loads_.erase(loads_.begin());
    SwapInScene(std::move(keep->scene));
    keep->done_ = true;
}

void Engine::SwapInScene(std::unique_ptr<Scene> scene) {
    if (active_) {
        // Systems hear of the unloading while the old objects are still whole.
        for (auto* s : systems_) s->OnSceneUnloading(*active_);
        UnloadScene(*active_);
        active_.reset();
    }
    active_ = std::move(scene);
    // The scene must be live before the roots are refreshed, because RefreshActiveInHierarchy
    // calls the engine hooks only for live scenes.
    active_->SetLive(true);
    // Every set-up and enable of the new scene runs here; the Starts run at the next frame.
    // A root may leave the scene during its own set-up (kept across loads), so walk a copy.
    std::vector<Ref<GameObject>> roots;
    for (auto& r : active_->roots()) roots.emplace_back(r.get());
    for (auto& r : roots)
        if (r && !r->destroyRequested()) r->RefreshActiveInHierarchy();
    NotifySceneLoaded(*active_);
}

void Engine::UnloadScene(Scene& scene) {
    // Every OnDisable in the scene runs before the first OnDestroy, and objects are marked dead
    // only after both passes, so callbacks can still use each other's objects. Sizes are read
    // again on each turn because a callback may add roots.
    for (size_t i = 0; i < scene.roots().size(); ++i) DisableAndDestroyCallbacks(scene.roots()[i].get());
    for (size_t i = 0; i < scene.roots().size(); ++i) DestroyCallbacks(scene.roots()[i].get());
    for (auto& r : scene.MutableRoots()) r->MarkDeadRecursive();
    scene.SetLive(false);
    scene.MutableRoots().clear();
}

// A true result from fn ends the walk, so the persistent scene is visited only if the active one
// did not stop it.
void Engine::ForEachLiveScene(const std::function<bool(Scene&)>& fn) {
    if (active_ && active_->live() && fn(*active_)) return;
    if (persistent_) fn(*persistent_);
}

bool Engine::IsLive(const GameObject* go) const { return go->scene() && go->scene()->live(); }

// ---- frame ----------------------------------------------------------------

void Engine::Step(float realDt) {
    inFrame_ = true;
    // Swapping before the clock moves means no frame is split between two scenes.
    ProcessLoads();
    Time::frameCount += 1;
    Time::unscaledDeltaTime = realDt;
    // Only game time is scaled. With realDt 0.02 and timeScale 0.5, time grows by 0.01 and
    // unscaledTime by 0.02; with timeScale 0, game time stands still.
    Time::deltaTime = realDt * Time::timeScale;
    Time::time += double(Time::deltaTime);
    Time::unscaledTime += double(realDt);

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EarlyUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsUpdate();
    RunPendingStarts();
    RunUpdates(false);
    RunTimers();
    RunCoroutines();
    RunUpdates(true);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PostLateUpdate();
    // Removal comes after the update hooks, so component pointers held in the lists stay valid
    // through them. Compacting follows because removal leaves holes, and rendering comes last so
    // that removed objects are gone by then.
    ProcessDestroyQueue();
    if (updateListHasHoles_) CompactUpdateLists();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    inFrame_ = false;
}

void Engine::StepFrames(int frames, float realDt) {
    for (int i = 0; i < frames; ++i) Step(realDt);
}

void Engine::Advance(float seconds, float realDt) {
    // Rounds to the nearest whole frame, so 0.5 seconds at 1/60 gives 30 frames even if the float
    // quotient falls just under 30. realDt must be above zero.
    int frames = int(std::lround(double(seconds) / double(realDt)));
    StepFrames(frames, realDt);
}

// Systems run in the order they were added, and adding one twice has no effect. The engine does
// not own them, so a system must be removed before it is deleted.
void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::RunPendingStarts() {
    // Repeats until nothing is left, so a component enabled by another's Start is itself started
    // in the same frame, before its first Update.
    while (!pendingStarts_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (!c) continue;
            auto& st = c->EngineState();
            st.pendingStart = false;
            // The batch is out of reach of UnregisterUpdate, so a component disabled by an earlier
            // Start is caught here. One disabled and enabled again is queued a second time, and
            // started then stops the second entry.
            if (st.started || !st.enabledCalled || st.destroyed) continue;
            st.started = true;
            c->Start();
        }
    }
}

void Engine::RunUpdates(bool late) {
    std::vector<Component*>& list = late ? lateUpdateList_ : updateList_;
    // Components enabled during the pass wait for the next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        auto& st = c->EngineState();
        // A component enabled after this frame's Starts, for example from a timer, is already
        // listed for LateUpdate but must not get it before its Start.
        if (!st.started) continue;
        if (late) {
            c->LateUpdate();
            if (st.noLateUpdate && st.lateUpdateIndex >= 0) {
                // The slot is emptied, not erased: erasing would shift the entries behind it and
                // break both this walk and the indexes stored in the other components.
                list[size_t(st.lateUpdateIndex)] = nullptr;
                st.lateUpdateIndex = -1;
                updateListHasHoles_ = true;
            }
        } else {
            c->Update();
            if (st.noUpdate && st.updateIndex >= 0) {
                list[size_t(st.updateIndex)] = nullptr;
                st.updateIndex = -1;
                updateListHasHoles_ = true;
            }
        }
    }
}

void Engine::CompactUpdateLists() {
    std::erase(updateList_, nullptr);
    // Erasing moves entries forward, so every stored index is rewritten. In [A, null, B], B goes
    // from index 2 to 1. Must not run during an update pass.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->EngineState().updateIndex = int(i);
    std::erase(lateUpdateList_, nullptr);
    for (size_t i = 0; i < lateUpdateList_.size(); ++i) lateUpdateList_[i]->EngineState().lateUpdateIndex = int(i);
    updateListHasHoles_ = false;
}

// A component is listed for the hooks it has not shown to lack.
void Engine::RegisterUpdate(Component* c) {
    auto& st = c->EngineState();
    // An index of -1 means not listed, which keeps a component from being added twice.
    if (st.updateIndex < 0 && !st.noUpdate) {
        st.updateIndex = int(updateList_.size());
        updateList_.push_back(c);
    }
    if (st.lateUpdateIndex < 0 && !st.noLateUpdate) {
        st.lateUpdateIndex = int(lateUpdateList_.size());
        lateUpdateList_.push_back(c);
    }
}

// The stored index finds the slot without a search, and calling this again does nothing.
// Destroying a component must pass through here before its memory goes, or the lists would keep a
// dangling pointer.
void Engine::UnregisterUpdate(Component* c) {
    auto& st = c->EngineState();
    if (st.updateIndex >= 0) {
        updateList_[size_t(st.updateIndex)] = nullptr;
        st.updateIndex = -1;
        updateListHasHoles_ = true;
    }
    if (st.lateUpdateIndex >= 0) {
        lateUpdateList_[size_t(st.lateUpdateIndex)] = nullptr;
        st.lateUpdateIndex = -1;
        updateListHasHoles_ = true;
    }
    // A component that never started must not be started later from a stale entry.
    if (st.pendingStart)
        std::replace(pendingStarts_.begin(), pendingStarts_.end(), c, static_cast<Component*>(nullptr));
    st.pendingStart = false;
}

// ---- activation -----------------------------------------------------------

// OnEnable once per change, with registration for updates and a pending Start.
void Engine::Enable(Component* c) {
    auto& st = c->EngineState();
    if (st.enabledCalled || st.destroyed) return;
    st.enabledCalled = true;
    // Registered before OnEnable, so that if OnEnable turns the component off again, Disable finds
    // the entries and clears them. The check of enabledCalled below then keeps it from being
    // queued for Start.
    RegisterUpdate(c);
    c->OnEnable();
    if (!st.started && !st.pendingStart && st.enabledCalled) {
        st.pendingStart = true;
        pendingStarts_.push_back(c);
    }
}

void Engine::Disable(Component* c) {
    auto& st = c->EngineState();
    if (!st.enabledCalled) return;
    // Cleared before the callback, so an OnDisable that leads back here returns at once.
    st.enabledCalled = false;
    UnregisterUpdate(c);
    c->OnDisable();
}

// A component gets Awake once, even if it is itself disabled, and OnEnable each time the object
// becomes active. Components added by an Awake may be met again by this loop, where the flags make
// the second visit harmless.
void Engine::ObjectBecameActive(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        auto& st = c->EngineState();
        if (st.destroyed) continue;
        if (!st.awoken) {
            st.awoken = true;
            c->Awake();
        }
        // Asked again for each component, because an Awake may have deactivated the object.
        if (go->activeInHierarchy() && c->enabled()) Enable(c);
    }
}

void Engine::ObjectBecameInactive(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        Disable(c);
        // Deactivating the object ends its components' coroutines. Turning off only the component,
        // through ComponentEnabledChanged, leaves them running.
        StopCoroutinesOf(c);
    }
}

void Engine::ComponentAttached(Component* c) {
    GameObject* go = c->gameObject();
    // On an inactive object Awake waits until ObjectBecameActive.
    if (!go->activeInHierarchy()) return;
    auto& st = c->EngineState();
    st.awoken = true;
    c->Awake();
    if (go->activeInHierarchy() && c->enabled()) Enable(c);
}

void Engine::ComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject();
    auto& st = c->EngineState();
    // A change made before Awake needs no action, since enabled() is read again when the object
    // becomes active.
    if (!go->activeInHierarchy() || !st.awoken || st.destroyed) return;
    if (c->enabled()) Enable(c);
    else Disable(c);
}

// ---- removal --------------------------------------------------------------

void Engine::QueueDestroy(GameObject* go) { destroyQueue_.push_back(go->Handle()); }
void Engine::QueueDestroy(Component* c) { destroyQueue_.push_back(c->Handle()); }

// Disable pass over the whole subtree first, then the destroy pass.
void Engine::DisableAndDestroyCallbacks(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        Disable(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) DisableAndDestroyCallbacks(go->children_[i].get());
}

void Engine::DestroyCallbacks(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        auto& st = c->EngineState();
        // Set before OnDestroy, so nothing that callback does can enable the component again. A
        // component that never had Awake gets no OnDestroy.
        st.destroyed = true;
        if (st.awoken) {
            st.awoken = false;  // OnDestroy once
            c->OnDestroy();
        }
        StopCoroutinesOf(c);
        UnregisterUpdate(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) DestroyCallbacks(go->children_[i].get());
}

void Engine::DestroyNow(GameObject* go) {
    DisableAndDestroyCallbacks(go);
    DestroyCallbacks(go);
    go->MarkDeadRecursive();
    std::unique_ptr<GameObject> self;
    // Detaching hands over ownership, so the object and its subtree are freed at the reset below,
    // after they have left the tree.
    if (go->parent()) self = go->parent()->DetachChild(go);
    else if (go->scene()) self = go->scene()->DetachRoot(go);
    self.reset();
}

void Engine::ProcessDestroyQueue() {
    // Objects destroyed by an OnDestroy land in a new batch and are removed in the same frame. The
    // queue holds handles, so an object that already went with its parent is skipped by its null
    // pointer.
    while (!destroyQueue_.empty()) {
        std::vector<std::shared_ptr<ObjectHandle>> batch;
        batch.swap(destroyQueue_);
        for (auto& h : batch) {
            Object* o = h->ptr;
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                auto& st = c->EngineState();
                Disable(c);
                if (st.awoken) {
                    st.awoken = false;
                    c->OnDestroy();
                }
                StopCoroutinesOf(c);
                UnregisterUpdate(c);
                c->MarkDead();
                GameObject* owner = c->gameObject();
                auto& list = owner->components_;
                auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
                if (it != list.end()) list.erase(it);
            }
        }
    }
}

// ---- timers ---------------------------------------------------------------

void Engine::AddTimer(Object* owner, double delay, std::function<void()> fn) {
    // A component's timer remembers the invokeGeneration at scheduling. Changing that number
    // cancels all its earlier timers without searching the heap. Other owners have no such check.
    // A negative delay counts as zero, and equal due times run in the order of seq.
    auto* comp = dynamic_cast<Component*>(owner);
    Timer t{Time::time + std::max(0.0, delay),
            timerSeq_++,
            owner->Handle(),
            comp ? comp->EngineState().invokeGeneration : 0u,
            comp != nullptr,
            std::move(fn)};
    timers_.push(std::move(t));
}

bool Engine::HasTimers(const Component* owner) const {
    // Rarely asked; a scan of the heap's storage is enough.
    struct Peek : std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> {
        // The queue keeps its container in the protected member c; naming it through a derived
        // type gives a member pointer that works on the plain queue.
        static const std::vector<Timer>& Items(
            const std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>& q) {
            return q.*(&Peek::c);
        }
    };
    for (auto& t : Peek::Items(timers_))
        if (t.owner->ptr == owner && t.generation == owner->EngineState().invokeGeneration) return true;
    return false;
}

void Engine::RunTimers() {
    // Stops a zero-delay timer that schedules itself from looping forever. If timerSeq_ is 7 here,
    // a timer added by a callback gets seq 7 or more and is held back until the loop ends.
    uint64_t limit = timerSeq_;
    std::vector<Timer> later;
    while (!timers_.empty() && timers_.top().due <= Time::time + kTimeEpsilon) {
        Timer t = timers_.top();
        timers_.pop();
        if (t.seq >= limit) {
            // Scheduled during this pass: next frame at the earliest.
            later.push_back(std::move(t));
            continue;
        }
        Object* o = t.owner->ptr;
        if (!o) continue;
        if (t.isComponent && static_cast<Component*>(o)->EngineState().invokeGeneration != t.generation) continue;
        t.fn();
    }
    for (auto& t : later) timers_.push(std::move(t));
}

// ---- coroutines -----------------------------------------------------------

Engine::CoroutineRecord* Engine::FindRecord(uint64_t id) {
    for (auto& r : coroutines_)
        if (r->id == id) return r.get();
    return nullptr;
}

uint64_t Engine::StartCoroutine(Component* owner, Coroutine::Handle h) {
    auto rec = std::make_unique<CoroutineRecord>();
    rec->id = nextCoroutineId_++;
    rec->owner = owner->Handle();
    rec->ownerRaw = owner;
    rec->handle = h;
    CoroutineRecord* raw = rec.get();
    // The engine now owns the handle. Records are held by pointer, so raw stays valid if the
    // coroutine starts others and the vector grows.
    coroutines_.push_back(std::move(rec));
    ResumeRecord(*raw);  // runs at once up to its first wait
    return raw->id;
}

uint64_t Engine::AdoptChildCoroutine(Coroutine::Handle parent, Coroutine::Handle child) {
    CoroutineRecord* parentRec = nullptr;
    for (auto& r : coroutines_)
        if (r->handle == parent) parentRec = r.get();
    // With no record for the parent the child is freed. The id 0 matches no record, as ids start
    // at 1, so the wait counts as satisfied from the next frame.
    if (!parentRec) {
        child.destroy();
        return 0;
    }
    auto rec = std::make_unique<CoroutineRecord>();
    rec->id = nextCoroutineId_++;
    // Sharing the owner lets StopCoroutinesOf end nested coroutines with their parent. The child
    // runs at once, inside the parent's await_suspend.
    rec->owner = parentRec->owner;
    rec->ownerRaw = parentRec->ownerRaw;
    rec->handle = child;
    rec->parent = parentRec->id;
    CoroutineRecord* raw = rec.get();
    coroutines_.push_back(std::move(rec));
    ResumeRecord(*raw);
    return raw->id;
}

void Engine::ResumeRecord(CoroutineRecord& rec) {
    if (rec.finished || !rec.handle) return;
    rec.running = true;
    rec.handle.resume();
    rec.running = false;
    if (rec.handle.done() || rec.stopRequested) FinishRecord(rec);
}

void Engine::FinishRecord(CoroutineRecord& rec) {
    if (rec.finished) return;
    // A coroutine may stop itself, directly or by destroying its owner. Its frame cannot be
    // destroyed while it executes, so the request is noted and ResumeRecord finishes it at the
    // next suspension.
    if (rec.running) {
        rec.stopRequested = true;
        return;
    }
    rec.finished = true;
    if (rec.handle) rec.handle.destroy();
    rec.handle = {};
}

bool Engine::WaitSatisfied(const CoroutineRecord& rec) const {
    const CoroutineWait& w = rec.handle.promise().wait;
    // A wait begun in frame 10 is first tested in frame 11, even for zero seconds. This also keeps
    // a coroutine started during an update from passing its first wait in that same frame.
    if (Time::frameCount <= w.frame && w.kind != CoroutineWait::Kind::None) return false;
    switch (w.kind) {
        case CoroutineWait::Kind::None: return true;
        case CoroutineWait::Kind::Frame: return true;
        case CoroutineWait::Kind::GameTime: return Time::time + kTimeEpsilon >= w.until;
        case CoroutineWait::Kind::RealTime: return Time::unscaledTime + kTimeEpsilon >= w.until;
        case CoroutineWait::Kind::Until: return !w.condition || w.condition();
        case CoroutineWait::Kind::Child: {
            for (auto& r : coroutines_)
                if (r->id == w.child) return r->finished;
            // A finished child's record may already have been erased, so a missing one counts as
            // finished.
            return true;
        }
    }
    return true;
}

void Engine::RunCoroutines() {
    // Coroutines started during the pass have already run to their first wait, so they are left
    // for the next frame. Records are erased only after the loop, which keeps indexes and
    // references valid.
    size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        CoroutineRecord& rec = *coroutines_[i];
        if (rec.finished || rec.running) continue;
        if (!rec.owner->ptr) {
            FinishRecord(rec);
            continue;
        }
        if (WaitSatisfied(rec)) ResumeRecord(rec);
    }
    std::erase_if(coroutines_, [](auto& r) { return r->finished; });
}

void Engine::StopCoroutine(uint64_t id) {
    // Nested sequences end with their parent.
    for (size_t i = 0; i < coroutines_.size(); ++i) {
        CoroutineRecord& rec = *coroutines_[i];
        if (rec.id == id || (rec.parent == id && !rec.finished)) {
            uint64_t childOf = rec.id;
            FinishRecord(rec);
            // Goes down the whole chain: if 1 awaits 2 and 2 awaits 3, stopping 1 finds 2 by its
            // parent id and then stops 3 through 2.
            if (childOf != id) StopCoroutine(childOf);
        }
    }
}

void Engine::StopCoroutinesOf(const Component* owner) {
    for (auto& rec : coroutines_)
        if (rec->ownerRaw == owner && !rec->finished) FinishRecord(*rec);
}

void ApplicationQuit() {
    if (Engine* e = Engine::Current()) e->RequestQuit();
}

}  // namespace k9
