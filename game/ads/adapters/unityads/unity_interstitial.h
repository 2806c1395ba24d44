#pragma once
#include <string>

#include "game/ads/adapters/ad_bases.h"

namespace Orvex::Adpater::UnityAds {

class UnityInterstitial : public InterstitialBase {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.UnityAds.UnityInterstitial";
    static void Register();

    std::string placementID;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    // Readiness is the SDK's answer at the moment of asking.
    bool isAdLoaded() override;
    void SetConsent(Consent consent);
};

}  // namespace Orvex::Adpater::UnityAds
