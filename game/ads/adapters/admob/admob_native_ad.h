/*
 * Declares the AdMob native ad adapter and the state it carries from LoadAd to the load event.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "game/ads/adapters/ad_bases.h"
#include "sdk/admob/ad_loader.h"

namespace k9 {
class GameObject;
class Image;
class Text;
}  // namespace k9

namespace Orvex::Adpater::Admob {

class AdmobNativeAd : public NativeBase {
public:
    static constexpr const char* kFullName = "Orvex.Adpater.Admob.AdmobNativeAd";
    static void Register();

    // Replaced at each load event; null until one brings an ad.
    std::shared_ptr<sdk::admob::UnifiedNativeAd> nativeAd;
    // Scene elements are weak: the frame's scene may be gone when an ad arrives.
    k9::Ref<k9::Image> adIcon;
    k9::Ref<k9::Image> adChoices;
    k9::Ref<k9::Text> adHeadline;
    k9::Ref<k9::Text> adCallToAction;
    // Built in Initialize and reused by later loads. Its handlers hold a raw pointer to this
    // adapter, so the adapter has to outlive any event still queued.
    std::unique_ptr<sdk::admob::AdLoader> adLoader;
    // Switched on once an ad has been filled in, and off by HideAd.
    k9::Ref<k9::GameObject> registerObject;
    // Read at each LoadAd, not when the loader is built.
    Consent Adconsent = Consent::Default;

    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd(k9::GameObject* registerObject, k9::Image* adIcon, k9::Image* adChoices, k9::Text* adHeadline,
                k9::Text* adCallToAction) override;
    void HideAd() override;
    std::optional<sdk::admob::AdRequest> SetConsent(Consent consent) const;

    void AdmobNativeAdLoaded(const sdk::admob::UnifiedNativeAdEventArgs& args);
    void AdmobNativeAdFailed(const sdk::admob::AdFailedToLoadEventArgs& args);
    void AdmobNativeAdClicked();
    void AdmobNativeAdImpression();
};

}  // namespace Orvex::Adpater::Admob
