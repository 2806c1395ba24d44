#pragma once
// The one ad controller the game talks to. It lives on an object kept across
// scene loads; `Instance` is a weak reference, so "exists" is a liveness test.
// It initialises the adapters the scene-sequence table names, asks the
// interstitial and rewarded adapters for a fresh ad after every scene load,
// and serves show and hide requests by walking a table entry's networks.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/ads/adapters/sdk_event_queue.h"

namespace k9 {
class GameObject;
class Image;
class Scene;
class Text;
}  // namespace k9

namespace Orvex {

class AdSequence;
class BannerBase;
class NativeBase;

class OrvexAdsMediation : public k9::Component {
public:
    std::vector<int32_t> initializedInterstitialAds;
    std::vector<int32_t> initializedRewardedAds;
    std::vector<int32_t> initializedBannerAds;
    std::vector<int32_t> initializedNativeAds;
    std::vector<std::function<void()>> OnRewardedAdLoaded;
    std::vector<std::function<void()>> OnRewardedAdCompleted;

    static k9::Ref<OrvexAdsMediation> Instance;

    OrvexAdsMediation() = default;
    OrvexAdsMediation(const OrvexAdsMediation&) = delete;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void GrantConsent();
    void RevokeConsent();
    void LoadAds();
    void ShowInterstitialAd(int sceneId);
    void ShowRewardedAd(int sceneId);
    void ShowBanner(int sceneId);
    void HideBanner();
    void ShowNativeAd(int sceneId, k9::GameObject* registerObject, k9::Image* adIcon, k9::Image* adChoices,
                      k9::Text* adHeadline, k9::Text* adCallToAction);
    void HideNativeAd();
    void ShowIconAd(k9::GameObject* _icon, int sceneId);
    void HideIconAd(k9::GameObject* _icon);

    int SceneId() const { return sceneId; }
    bool ShowingBanner() const { return isShowingBanner; }
    bool IsInitialized() const { return isInitialized; }
    BannerBase* BannerAdNetwork() const { return bannerAdNetwork; }
    NativeBase* NativeAdNetwork() const { return nativeAdNetwork; }

private:
    void DefaultConsent();
    bool InitOrvex();
    void InitializeAds(const std::function<void()>& onComplete);
    void OnSceneLoaded(k9::Scene& scene);
    void OnAdLoaded();
    void OnAdCompleted();
    // The checks every show request begins with; false ends the request.
    bool PassesShowChecks(int sceneId) const;
    void KeepAcrossLoads();

    int sceneId = 0;
    bool isInitialized = false;
    BannerBase* bannerAdNetwork = nullptr;
    bool isShowingBanner = false;
    NativeBase* nativeAdNetwork = nullptr;

    bool duplicate_ = false;
    bool keptAcrossLoads_ = false;
    int sceneLoadedId_ = -1;
    SdkEventPump pump_;
};

}  // namespace Orvex
