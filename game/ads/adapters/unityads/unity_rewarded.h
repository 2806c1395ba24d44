#pragma once
#include <string>

#include "game/ads/adapters/ad_bases.h"
#include "sdk/unityads/advertisement.h"

namespace Orvex::Adpater::UnityAds {

// Also the SDK's listener. The SDK calls it on its own thread; the work is
// done on the main thread a frame later.
class UnityRewarded : public RewardedBase, public sdk::unityads::IUnityAdsListener {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.UnityAds.UnityRewarded";
    static void Register();

    ~UnityRewarded() override;

    bool _isAdLoaded = false;
    std::string placementID;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override { return _isAdLoaded; }
    void SetConsent(Consent consent);

    void OnUnityAdsReady(const std::string& placementId) override;
    void OnUnityAdsDidError(const std::string& message) override;
    void OnUnityAdsDidStart(const std::string& placementId) override;
    void OnUnityAdsDidFinish(const std::string& placementId, sdk::unityads::ShowResult showResult) override;

    // The listener's work, on the main thread.
    void HandleReady(const std::string& placementId);
    void HandleError(const std::string& message);
    void HandleFinish(const std::string& placementId, sdk::unityads::ShowResult showResult);
};

}  // namespace Orvex::Adpater::UnityAds
