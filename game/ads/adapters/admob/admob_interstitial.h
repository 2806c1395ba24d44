/*
 * Declares the AdMob interstitial adapter, which is created by name for the adapter table and used
 * through InterstitialBase.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/ads/adapters/ad_bases.h"
#include "sdk/admob/interstitial_ad.h"

namespace Orvex::Adpater::Admob {

class AdmobInterstitial : public InterstitialBase {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.Admob.AdmobInterstitial";
    static void Register();

    // Set by the loaded event and cleared by the opened event, so an ad already shown doesn't
    // count as loaded.
    bool _isAdLoaded = false;
    // Null before Initialize; holds a destroyed ad between closing and the next LoadAd.
    std::unique_ptr<sdk::admob::InterstitialAd> interstitial;
    Consent Adconsent = Consent::Default;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override { return _isAdLoaded; }
    std::optional<sdk::admob::AdRequest> SetConsent(Consent consent) const;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const sdk::admob::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

private:
    void CreateAd();
    std::string adUnitId_;
};

}  // namespace Orvex::Adpater::Admob
