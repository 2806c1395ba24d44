#include "sdk/admob/rewarded_ad.h"

#include <mutex>

#include "sdk/admob/sandbox.h"

namespace sdk::admob {

struct RewardedAd::Core {
    std::string adUnitId;
    mutable std::mutex mutex;
    bool loaded = false;
    uint64_t screenId = 0;
    uint64_t loadGeneration = 0;
    Event<> loadedEvent;
    Event<AdErrorEventArgs> failedEvent;
    Event<> openingEvent;
    Event<AdErrorEventArgs> failedToShowEvent;
    Event<Reward> rewardEvent;
    Event<> closedEvent;
};

RewardedAd::RewardedAd(std::string adUnitId) : RewardedAd(std::make_shared<Core>()) { core_->adUnitId = std::move(adUnitId); }

RewardedAd::RewardedAd(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdFailedToShow(core->failedToShowEvent),
      OnUserEarnedReward(core->rewardEvent),
      OnAdClosed(core->closedEvent),
      core_(std::move(core)) {}

void RewardedAd::LoadAd(const AdRequest& request) {
    uint64_t generation;
    {
        std::lock_guard lock(core_->mutex);
        generation = ++core_->loadGeneration;
    }
    auto outcome = Sandbox::Get().DecideLoad("rewarded", core_->adUnitId, request);
    Sandbox::Get().Thread().Post(outcome.latency, [core = core_, generation, outcome] {
        {
            std::lock_guard lock(core->mutex);
            if (generation != core->loadGeneration) return;
            if (outcome.filled) core->loaded = true;
        }
        if (outcome.filled)
            core->loadedEvent.Raise();
        else
            core->failedEvent.Raise(AdErrorEventArgs{outcome.error});
    });
}

bool RewardedAd::IsLoaded() const {
    std::lock_guard lock(core_->mutex);
    return core_->loaded;
}

void RewardedAd::Show() {
    auto& sandbox = Sandbox::Get();
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->loaded || core_->screenId) {
            sandbox.Thread().Post(0, [core = core_] { core->failedToShowEvent.Raise(AdErrorEventArgs{"The ad is not ready to be shown"}); });
            return;
        }
        core_->loaded = false;  // one showing per load
    }
    std::weak_ptr<Core> weak = core_;
    ScreenAd ad;
    ad.kind = ScreenKind::Rewarded;
    ad.adUnitId = core_->adUnitId;
    double seconds = sandbox.Settings().rewardedSeconds;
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
    uint64_t id = sandbox.AddScreen(ad, std::move(actions), seconds);
    {
        std::lock_guard lock(core_->mutex);
        core_->screenId = id;
    }
    sandbox.Thread().Post(0, [core = core_] { core->openingEvent.Raise(); });
    sandbox.Thread().Post(seconds, [weak, id] {
        auto core = weak.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            if (core->screenId != id) return;  // closed early: no reward
        }
        Sandbox::Get().MarkRewardEarned(id);
        core->rewardEvent.Raise(Reward{"coins", 1});
    });
}

}  // namespace sdk::admob
