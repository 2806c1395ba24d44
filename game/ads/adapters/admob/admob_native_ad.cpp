/*
 * Fills scene elements with an AdMob native ad and shows them. Initialize builds one loader and
 * subscribes to its events; LoadAd records the target elements and asks for an ad. The answer
 * arrives through SdkEventQueue, and AdmobNativeAdLoaded copies the content in, registers the
 * elements with the ad and activates registerObject, which HideAd deactivates again. Targets are
 * tested when they are used, because the scene can change between request and answer.
 */
#include "game/ads/adapters/admob/admob_native_ad.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/adapters/admob/admob_request.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "sdk/admob/mobile_ads.h"

namespace Orvex::Adpater::Admob {

using namespace sdk::admob;

void AdmobNativeAd::Register() { k9::TypeRegistry::Register<AdmobNativeAd>(kFullName); }

void AdmobNativeAd::Initialize(const std::string& id, const std::string&, Consent consent) {
    MobileAds::Initialize([](InitializationStatus) {});
    Adconsent = consent;
    adLoader = AdLoader::Builder(id).ForUnifiedNativeAd().Build();
    adLoader->OnUnifiedNativeAdLoaded.Add(
        [this](UnifiedNativeAdEventArgs a) { SdkEventQueue::Post([this, a] { AdmobNativeAdLoaded(a); }); });
    adLoader->OnAdFailedToLoad.Add(
        [this](AdFailedToLoadEventArgs a) { SdkEventQueue::Post([this, a] { AdmobNativeAdFailed(a); }); });
    adLoader->OnNativeAdClicked.Add([this] { SdkEventQueue::Post([this] { AdmobNativeAdClicked(); }); });
    adLoader->OnNativeAdImpression.Add([this] { SdkEventQueue::Post([this] { AdmobNativeAdImpression(); }); });
}

std::optional<AdRequest> AdmobNativeAd::SetConsent(Consent consent) const { return ConsentRequest(consent); }

void AdmobNativeAd::LoadAd(k9::GameObject* registerObject_, k9::Image* adIcon_, k9::Image* adChoices_,
                           k9::Text* adHeadline_, k9::Text* adCallToAction_) {
    // The targets are stored before the request so the load handler finds them. There is one set
    // for all loads: an ad that arrives after a second call goes to the second call's elements.
    registerObject = registerObject_;
    adIcon = adIcon_;
    adChoices = adChoices_;
    adHeadline = adHeadline_;
    adCallToAction = adCallToAction_;
    // Before Initialize there is no loader, and an unknown consent gives no request; either way
    // only the targets change.
    if (adLoader)
        if (auto request = SetConsent(Adconsent)) adLoader->LoadAd(*request);
    Logs::ShowLog("Loading Admob Native Ad", LogType::Log);
}

void AdmobNativeAd::HideAd() {
    // Only the object is switched off; the ad and the element references are kept.
    if (registerObject) registerObject->SetActive(false);
    Logs::ShowLog("Hiding Admob Native Ad", LogType::Log);
}

void AdmobNativeAd::AdmobNativeAdLoaded(const UnifiedNativeAdEventArgs& args) {
    Logs::ShowLog("Admob Native Ad Loaded", LogType::Log);
    // Holding the shared pointer keeps the ad alive while its content is in use, and lets go of
    // the previous one.
    nativeAd = args.nativeAd;
    if (!nativeAd) return;
    k9::TexturePtr icon = nativeAd->GetIconTexture();
    k9::TexturePtr logo = nativeAd->GetAdChoicesLogoTexture();
    std::string headline = nativeAd->GetHeadlineText();
    std::string callToAction = nativeAd->GetCallToActionText();
    // Each element is optional: without an icon, for example, the headline is still filled and
    // registered.
    if (adIcon) adIcon->texture = icon;
    if (adChoices) adChoices->texture = logo;
    if (adHeadline) adHeadline->text = headline;
    if (adCallToAction) adCallToAction->text = callToAction;
    if (adIcon) nativeAd->RegisterIconImageGameObject(adIcon->gameObject());
    if (adChoices) nativeAd->RegisterAdChoicesLogoGameObject(adChoices->gameObject());
    if (adHeadline) nativeAd->RegisterHeadlineTextGameObject(adHeadline->gameObject());
    if (adCallToAction) nativeAd->RegisterCallToActionGameObject(adCallToAction->gameObject());
    // Activated last, so the object appears with its content already in place.
    if (registerObject) registerObject->SetActive(true);
    Logs::ShowLog("Showing Admob Native Ad", LogType::Log);
}

void AdmobNativeAd::AdmobNativeAdFailed(const AdFailedToLoadEventArgs&) {
    Logs::ShowLog("Admob Native Ad Failed to Load", LogType::Log);
}
void AdmobNativeAd::AdmobNativeAdClicked() { Logs::ShowLog("Admob Native Ad clicked", LogType::Log); }
void AdmobNativeAd::AdmobNativeAdImpression() { Logs::ShowLog("Admob Native Ad Impression", LogType::Log); }

}  // namespace Orvex::Adpater::Admob
