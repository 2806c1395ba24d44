/*
 * Declares the AdMob rewarded video adapter, whose loaded and completed notices go out through the
 * static lists of RewardedBase.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/ads/adapters/ad_bases.h"
#include "sdk/admob/rewarded_ad.h"

namespace Orvex::Adpater::Admob {

class AdmobRewarded : public RewardedBase {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.Admob.AdmobRewarded";
    static void Register();

    // True from the loaded event until the reward event.
    bool _isAdLoaded = false;
    // Null before Initialize, then reused by later loads and shows. Its handlers hold a raw
    // pointer to this adapter.
    std::unique_ptr<sdk::admob::RewardedAd> rewardedAd;
    Consent Adconsent = Consent::Default;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override { return _isAdLoaded; }
    std::optional<sdk::admob::AdRequest> SetConsent(Consent consent) const;

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const sdk::admob::AdErrorEventArgs& args);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const sdk::admob::AdErrorEventArgs& args);
    void HandleUserEarnedReward(const sdk::admob::Reward& reward);
    void HandleRewardedAdClosed();
};

}  // namespace Orvex::Adpater::Admob
