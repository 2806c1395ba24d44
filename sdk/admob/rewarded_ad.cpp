/*
 * Runs a rewarded showing: Show spends the load, puts the ad on screen with a countdown, and posts
 * a timer of the same length that grants the reward if that showing is still up. The screen id
 * ties the timer to its showing.
 */
#include "sdk/admob/rewarded_ad.h"

#include "sdk/admob/ad_core.h"

namespace sdk::admob {

// A rewarded ad is never destroyed: its core's destroyed flag stays false.
struct RewardedAd::Core : AdCore<AdErrorEventArgs> {
    Event<AdErrorEventArgs> failedToShowEvent;
    Event<Reward> rewardEvent;
};

RewardedAd::RewardedAd(std::string adUnitId) : RewardedAd(std::make_shared<Core>()) {
    core_->adUnitId = std::move(adUnitId);
}

RewardedAd::RewardedAd(std::shared_ptr<Core> core)
    : OnAdLoaded(core->loadedEvent),
      OnAdFailedToLoad(core->failedEvent),
      OnAdOpening(core->openingEvent),
      OnAdFailedToShow(core->failedToShowEvent),
      OnUserEarnedReward(core->rewardEvent),
      OnAdClosed(core->closedEvent),
      core_(std::move(core)) {}

void RewardedAd::LoadAd(const AdRequest& request) { core_->Load("rewarded", request); }

bool RewardedAd::IsLoaded() const { return core_->IsLoaded(); }

void RewardedAd::Show() {
    auto& sandbox = Sandbox::Get();
    // One showing per load.
    if (!core_->TakeLoadForShowing()) {
        // Posted, so that this failure also reaches handlers on the SDK thread and not inside
        // Show.
        sandbox.Thread().Post(
            0, [core = core_] { core->failedToShowEvent.Raise(AdErrorEventArgs{"The ad is not ready to be shown"}); });
        return;
    }
    // Read once, so the countdown on screen and the reward timer use the same length.
    double seconds = sandbox.Settings().rewardedSeconds;
    uint64_t id = core_->ShowFullScreen(ScreenKind::Rewarded, {}, seconds);
    sandbox.Thread().Post(seconds, [weak = std::weak_ptr<Core>(core_), id] {
        auto core = weak.lock();
        if (!core) return;
        {
            std::lock_guard lock(core->mutex);
            // If showing 1 is closed and showing 2 is up when the first timer ends, 2 differs from
            // 1 and nothing is granted.
            if (core->screenId != id) return;  // closed early: no reward
        }
        // Marked before the event, so a handler that looks at the screen list finds the reward
        // earned.
        Sandbox::Get().MarkRewardEarned(id);
        core->rewardEvent.Raise(Reward{"coins", 1});
    });
}

}  // namespace sdk::admob
