/*
 * Declares the Unity Ads banner adapter, which is registered under its dotted name and driven
 * through BannerBase.
 */
#pragma once
#include <memory>
#include <string>

#include "game/ads/adapters/ad_bases.h"
#include "sdk/unityads/advertisement.h"

namespace Orvex::Adpater::UnityAds {

class UnityBanner : public BannerBase {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.UnityAds.UnityBanner";
    static void Register();

    // Empty until Initialize finds an ad sequence; the load and the show both use it.
    std::string placementID;
    // Null until BannerLoaded first runs; each successful load replaces it.
    std::shared_ptr<sdk::unityads::BannerOptions> bannerOptions;
    // Null until the first LoadAd; each further LoadAd replaces it.
    std::shared_ptr<sdk::unityads::BannerLoadOptions> bannerLoadOptions;
    BannerSize bannerSize = BannerSize::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom_Center;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) override;
    void HideAd() override;
    // The size is kept but the SDK takes none.
    std::string GetAdSize(BannerSize bannerSize) const;
    sdk::unityads::BannerPosition GetAdPosition(BannerPosition bannerPosition) const;
    void SetConsent(Consent consent);

    // The five handlers from here down run on the main thread, posted there by the SDK callbacks.
    void BannerShowCallBack();
    void BannerHideCallBack();
    void BannerClickCallBack();
    void BannerLoadErrorCallBack(const std::string& message);
    void BannerLoaded();
};

}  // namespace Orvex::Adpater::UnityAds
