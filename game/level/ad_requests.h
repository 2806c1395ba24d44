#pragma once
// The ad requests the gameplay scene makes. Each goes out only while the
// mediation controller exists; a request never blocks and never reports back.
// Tests put a recording receiver in the controller's place through `Override`.
#include "engine/core/core.h"
#include "game/ads/mediation/orvex_ads_mediation.h"

namespace game::adrequests {

class AdRequestReceiver : public k9::Component {
public:
    // While alive, requests go here instead of to the controller.
    static inline k9::Ref<AdRequestReceiver> Override;

    virtual void ShowBanner(int /*sceneId*/) {}
    virtual void HideBanner() {}
    virtual void ShowInterstitialAd(int /*sceneId*/) {}
};

// Scene-sequence indexes of the ad configuration.
inline constexpr int kMenuSequence = 0;
inline constexpr int kGameplaySequence = 1;

inline void ShowBanner(int sceneId) {
    if (auto* r = AdRequestReceiver::Override.get()) return r->ShowBanner(sceneId);
    if (auto* ads = Orvex::OrvexAdsMediation::Instance.get()) ads->ShowBanner(sceneId);
}
inline void HideBanner() {
    if (auto* r = AdRequestReceiver::Override.get()) return r->HideBanner();
    if (auto* ads = Orvex::OrvexAdsMediation::Instance.get()) ads->HideBanner();
}
inline void ShowInterstitialAd(int sceneId) {
    if (auto* r = AdRequestReceiver::Override.get()) return r->ShowInterstitialAd(sceneId);
    if (auto* ads = Orvex::OrvexAdsMediation::Instance.get()) ads->ShowInterstitialAd(sceneId);
}

}  // namespace game::adrequests
