/*
 * Takes one ad through its life: a filled load sets the loaded flag, a showing spends it and gets
 * a screen id, and a close or Destroy clears that id. Both the game's thread and the SDK's reach
 * this state, so it is read and changed under the mutex, while sandbox calls and event raises
 * happen outside it. The core must be owned by a shared_ptr before Load or ShowFullScreen runs.
 */
#include "sdk/admob/ad_core.h"

namespace sdk::admob {

template <class LoadErrorArgs>
bool AdCore<LoadErrorArgs>::Load(const char* format, const AdRequest& request) {
    uint64_t generation;
    {
        std::lock_guard lock(mutex);
        if (destroyed) return false;
        generation = ++loadGeneration;
    }
    auto outcome = Sandbox::Get().DecideLoad(format, adUnitId, request);
    Sandbox::Get().Thread().Post(outcome.latency, [core = this->shared_from_this(), generation, outcome] {
        {
            std::lock_guard lock(core->mutex);
            // With two loads pending, the first carries generation 1, finds 2 here and ends
            // without an event.
            if (core->destroyed || generation != core->loadGeneration) return;
            // A failed load leaves an earlier, unspent load usable.
            if (outcome.filled) core->loaded = true;
        }
        // Raised after the lock is released, because a handler that calls IsLoaded would lock the
        // same non-recursive mutex.
        if (outcome.filled) core->loadedEvent.Raise();
        else core->failedEvent.Raise(LoadErrorArgs{outcome.error});
    });
    return true;
}

template <class LoadErrorArgs>
bool AdCore<LoadErrorArgs>::IsLoaded() const {
    std::lock_guard lock(mutex);
    return loaded && !destroyed;
}

template <class LoadErrorArgs>
bool AdCore<LoadErrorArgs>::IsDestroyed() const {
    std::lock_guard lock(mutex);
    return destroyed;
}

template <class LoadErrorArgs>
bool AdCore<LoadErrorArgs>::TakeLoadForShowing() {
    std::lock_guard lock(mutex);
    if (!loaded || destroyed || screenId) return false;
    loaded = false;
    return true;
}

template <class LoadErrorArgs>
uint64_t AdCore<LoadErrorArgs>::ShowFullScreen(ScreenKind kind, Sandbox::ScreenActions actions,
                                               double countdownSeconds) {
    ScreenAd ad;
    ad.kind = kind;
    ad.adUnitId = adUnitId;
    actions.onClose = [weak = this->weak_from_this()] {
        auto core = weak.lock();
        if (!core) return;
        uint64_t id;
        {
            std::lock_guard lock(core->mutex);
            id = core->screenId;
            // A second close finds 0 and stops, so closed is raised once per showing.
            core->screenId = 0;
        }
        if (!id) return;
        Sandbox::Get().RemoveScreen(id);
        core->closedEvent.Raise();
    };
    uint64_t id = Sandbox::Get().AddScreen(ad, std::move(actions), countdownSeconds);
    {
        std::lock_guard lock(mutex);
        screenId = id;
    }
    Sandbox::Get().Thread().Post(0, [core = this->shared_from_this()] { core->openingEvent.Raise(); });
    return id;
}

template <class LoadErrorArgs>
void AdCore<LoadErrorArgs>::Destroy() {
    uint64_t id;
    {
        std::lock_guard lock(mutex);
        destroyed = true;
        loaded = false;
        id = screenId;
        screenId = 0;
    }
    if (id) Sandbox::Get().RemoveScreen(id);
}

// The header declares these extern, so a new argument type needs its own line here.
template struct AdCore<AdFailedToLoadEventArgs>;
template struct AdCore<AdErrorEventArgs>;

}  // namespace sdk::admob
