#include "sdk/admob/interstitial_ad.h"

#include <mutex>

#include "engine/core/log.h"
#include "sdk/admob/sandbox.h"

namespace sdk::admob {

struct InterstitialAd::Core {
    std::string adUnitId;
    mutable std::mutex mutex;
    bool loaded = false;
    bool destroyed = false;
    uint64_t screenId = 0;
    uint64_t loadGeneration = 0;
    Event<> loadedEvent;
    Event<AdFailedToLoadEventArgs> failedEvent;
    Event<> openingEvent;
    Event<> closedEvent;
    Event<> leavingEvent;
};

InterstitialAd::InterstitialAd(std::string adUnitId) : InterstitialAd(std::make_shared<Core>()) {
    core_->adUnitId = std::move(adUnitId);
}

InterstitialAd::InterstitialAd(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdClosed(core->closedEvent),
      OnAdLeavingApplication(core->leavingEvent),
      core_(std::move(core)) {}

void InterstitialAd::LoadAd(const AdRequest& request) {
    uint64_t generation;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->destroyed) {
            k9::Log::Warning("Mobile ads: LoadAd on a destroyed interstitial ({}) is ignored", core_->adUnitId);
            return;
        }
        generation = ++core_->loadGeneration;
    }
    auto outcome = Sandbox::Get().DecideLoad("interstitial", core_->adUnitId, request);
    Sandbox::Get().Thread().Post(outcome.latency, [core = core_, generation, outcome] {
        {
            std::lock_guard lock(core->mutex);
            if (core->destroyed || generation != core->loadGeneration) return;
            if (outcome.filled) core->loaded = true;
        }
        if (outcome.filled)
            core->loadedEvent.Raise();
        else
            core->failedEvent.Raise(AdFailedToLoadEventArgs{outcome.error});
    });
}

bool InterstitialAd::IsLoaded() const {
    std::lock_guard lock(core_->mutex);
    return core_->loaded && !core_->destroyed;
}

void InterstitialAd::Show() {
    std::weak_ptr<Core> weak = core_;
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->loaded || core_->destroyed || core_->screenId) return;
        core_->loaded = false;
    }
    ScreenAd ad;
    ad.kind = ScreenKind::Interstitial;
    ad.adUnitId = core_->adUnitId;
    Sandbox::ScreenActions actions;
    actions.onClose = [weak] {
        auto core = weak.lock();
        if (!core) return;
        uint64_t id;
        {
            std::lock_guard lock(core->mutex);
            id = core->screenId;
            core->screenId = 0;
        }
        if (!id) return;
        Sandbox::Get().RemoveScreen(id);
        core->closedEvent.Raise();
    };
    actions.onClick = [weak] {
        if (auto core = weak.lock()) core->leavingEvent.Raise();
    };
    uint64_t id = Sandbox::Get().AddScreen(ad, std::move(actions));
    {
        std::lock_guard lock(core_->mutex);
        core_->screenId = id;
    }
    Sandbox::Get().Thread().Post(0, [core = core_] { core->openingEvent.Raise(); });
}

void InterstitialAd::Destroy() {
    uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        core_->destroyed = true;
        core_->loaded = false;
        id = core_->screenId;
        core_->screenId = 0;
    }
    if (id) Sandbox::Get().RemoveScreen(id);
}

bool InterstitialAd::IsDestroyed() const {
    std::lock_guard lock(core_->mutex);
    return core_->destroyed;
}

}  // namespace sdk::admob
