#pragma once
// A rewarded video for one ad unit: the reward is earned when the video has
// run its full length; closing it earlier earns nothing.
#include <memory>
#include <string>

#include "sdk/admob/ad_types.h"
#include "sdk/admob/event.h"

namespace sdk::admob {

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    void Show();

    Event<>& OnAdLoaded;
    Event<AdErrorEventArgs>& OnAdFailedToLoad;
    Event<>& OnAdOpening;
    Event<AdErrorEventArgs>& OnAdFailedToShow;
    Event<Reward>& OnUserEarnedReward;
    Event<>& OnAdClosed;

    struct Core;

private:
    explicit RewardedAd(std::shared_ptr<Core> core);
    std::shared_ptr<Core> core_;
};

}  // namespace sdk::admob
