/*
 * Declares the AdMob banner adapter, which is created by name for the adapter table, used through
 * BannerBase and owns the view on screen.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/ads/adapters/ad_bases.h"
#include "sdk/admob/banner_view.h"

namespace Orvex::Adpater::Admob {

class AdmobBanner : public BannerBase {
public:
    // The registry key. Adapters are created by name, so this has to agree with the name the table
    // asks for.
    static constexpr const char* kFullName = "Orvex.Adpater.Admob.AdmobBanner";
    static void Register();

    // Null before the first LoadAd and after HideAd.
    std::unique_ptr<sdk::admob::BannerView> bannerView;
    std::string ID;
    Consent Adconsent = Consent::Default;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) override;
    void HideAd() override;
    sdk::admob::AdSize GetAdSize(BannerSize bannerSize) const;
    sdk::admob::AdPosition GetAdPosition(BannerPosition bannerPosition) const;
    std::optional<sdk::admob::AdRequest> SetConsent(Consent consent) const;

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const sdk::admob::AdFailedToLoadEventArgs& args);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

private:
    // Events of a replaced view can still be queued; they must not act on the new one.
    uint64_t viewGeneration_ = 0;
    // Subscription ids in the order loaded, failed, opening, closed, leaving; LoadAd fills them
    // and HideAd removes by the same places.
    int handlerIds_[5] = {};
};

}  // namespace Orvex::Adpater::Admob
