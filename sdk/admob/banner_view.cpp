#include "sdk/admob/banner_view.h"

#include <mutex>

#include "sdk/admob/sandbox.h"

namespace sdk::admob {

struct BannerView::Core {
    std::string adUnitId;
    AdSize size;
    AdPosition position = AdPosition::Bottom;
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

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : BannerView(std::make_shared<Core>()) {
    core_->adUnitId = std::move(adUnitId);
    core_->size = size;
    core_->position = position;
}

BannerView::BannerView(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdClosed(core->closedEvent),
      OnAdLeavingApplication(core->leavingEvent),
      core_(std::move(core)) {}

void BannerView::LoadAd(const AdRequest& request) {
    uint64_t generation;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->destroyed) return;
        generation = ++core_->loadGeneration;
    }
    auto outcome = Sandbox::Get().DecideLoad("banner", core_->adUnitId, request);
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

void BannerView::Show() {
    auto& sandbox = Sandbox::Get();
    uint64_t existing;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->destroyed || !core_->loaded) return;
        existing = core_->screenId;
    }
    if (existing) {
        sandbox.SetVisible(existing, true);
        return;
    }
    ScreenAd ad;
    ad.kind = ScreenKind::Banner;
    ad.adUnitId = core_->adUnitId;
    ad.size = core_->size;
    ad.position = core_->position;
    std::weak_ptr<Core> weak = core_;
    Sandbox::ScreenActions actions;
    // A tap opens the advertiser's page outside the game and comes back.
    actions.onClick = [weak] {
        auto core = weak.lock();
        if (!core) return;
        core->openingEvent.Raise();
        core->leavingEvent.Raise();
        core->closedEvent.Raise();
    };
    uint64_t id = sandbox.AddScreen(ad, std::move(actions));
    std::lock_guard lock(core_->mutex);
    core_->screenId = id;
}

void BannerView::Hide() {
    uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        id = core_->screenId;
    }
    if (id) Sandbox::Get().SetVisible(id, false);
}

void BannerView::Destroy() {
    uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        core_->destroyed = true;
        id = core_->screenId;
        core_->screenId = 0;
    }
    if (id) Sandbox::Get().RemoveScreen(id);
}

bool BannerView::IsDestroyed() const {
    std::lock_guard lock(core_->mutex);
    return core_->destroyed;
}

}  // namespace sdk::admob
