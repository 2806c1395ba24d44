/*
 * Connects the panel's buttons to the mediation controller, passing the current SequenceID to the
 * interstitial, rewarded and banner calls. The rewarded button follows the controller's events:
 * hidden at Start, shown when a rewarded ad has loaded, hidden again once one is completed. Icon
 * and native ads are shown and hidden by switching their objects on and off. Without a controller,
 * the forwarding calls do nothing.
 */
#include "game/ads/views/test_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ads/mediation/orvex_ads_mediation.h"

namespace Orvex {

namespace {
void SetActive(const k9::Ref<k9::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Test::Start() {
    SetActive(rewardedButton, false);
    if (auto& ads = OrvexAdsMediation::Instance) {
        // The callbacks are kept in the controller's lists, so each tests its Ref to this panel
        // before calling into it.
        k9::Ref<Test> self(this);
        ads->OnRewardedAdCompleted.push_back([self] {
            if (self) self->OnRewardedCompleted();
        });
        ads->OnRewardedAdLoaded.push_back([self] {
            if (self) self->OnRewardedAdLoaded();
        });
    }
    SetActive(iconAd, false);
    SetActive(nativeAd, false);
}

void Test::GrantConsent() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->GrantConsent();
}
void Test::RevokeConsent() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->RevokeConsent();
}
void Test::InitializeOrvex() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->Initialize();
}
void Test::LoadAds() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->LoadAds();
}
void Test::ShowAds() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->ShowInterstitialAd(SequenceID);
}
void Test::ShowRewardedAds() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->ShowRewardedAd(SequenceID);
}
void Test::ShowBanner() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->ShowBanner(SequenceID);
}
void Test::HideBanner() {
    if (auto& ads = OrvexAdsMediation::Instance) ads->HideBanner();
}
void Test::ShowIconAd() { SetActive(iconAd, true); }
void Test::HideIconAd() { SetActive(iconAd, false); }
void Test::ShowNativeAd() { SetActive(nativeAd, true); }
void Test::HideNativeAd() { SetActive(nativeAd, false); }

// The index is stored first, so later Show calls use it. The banner is taken down before the new
// load, and banner, icon and native ad each have to be shown again by hand.
void Test::UpdateSequenceID(int index) {
    SequenceID = index;
    if (auto& ads = OrvexAdsMediation::Instance) {
        ads->HideBanner();
        ads->LoadAds();
    }
    SetActive(iconAd, false);
    SetActive(nativeAd, false);
}

void Test::OnRewardedAdLoaded() { SetActive(rewardedButton, true); }

void Test::OnRewardedCompleted() {
    SetActive(rewardedButton, false);
    k9::Log::InfoText("<color=green>Rewarded Completed Give Reward to user</color>");
}

}  // namespace Orvex
