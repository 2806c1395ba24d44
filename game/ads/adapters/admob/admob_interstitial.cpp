/*
 * Keeps one AdMob interstitial and shows it once it has loaded. Initialize creates the ad object,
 * LoadAd requests content and ShowAd displays it when _isAdLoaded is set. SDK events are posted to
 * SdkEventQueue, so the flag changes when the queue is drained, not when the SDK reports. After
 * closing, the ad object is destroyed but still held, and the next LoadAd replaces it.
 */
#include "game/ads/adapters/admob/admob_interstitial.h"

#include "game/ads/adapters/admob/admob_request.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "sdk/admob/mobile_ads.h"

namespace Orvex::Adpater::Admob {

void AdmobInterstitial::Register() { k9::TypeRegistry::Register<AdmobInterstitial>(kFullName); }

void AdmobInterstitial::Initialize(const std::string& id, const std::string&, Consent consent) {
    sdk::admob::MobileAds::Initialize([](sdk::admob::InitializationStatus) {});
    adUnitId_ = id;
    CreateAd();
    Adconsent = consent;
}

// Runs again for each replacement, which is why the id is kept in adUnitId_. Subscriptions belong
// to the ad object, so a new one has to be wired afresh.
void AdmobInterstitial::CreateAd() {
    interstitial = std::make_unique<sdk::admob::InterstitialAd>(adUnitId_);
    interstitial->OnAdLoaded.Add([this] { SdkEventQueue::Post([this] { HandleOnAdLoaded(); }); });
    interstitial->OnAdFailedToLoad.Add([this](sdk::admob::AdFailedToLoadEventArgs a) {
        SdkEventQueue::Post([this, a] { HandleOnAdFailedToLoad(a); });
    });
    interstitial->OnAdOpening.Add([this] { SdkEventQueue::Post([this] { HandleOnAdOpened(); }); });
    interstitial->OnAdClosed.Add([this] { SdkEventQueue::Post([this] { HandleOnAdClosed(); }); });
    interstitial->OnAdLeavingApplication.Add(
        [this] { SdkEventQueue::Post([this] { HandleOnAdLeavingApplication(); }); });
}

std::optional<sdk::admob::AdRequest> AdmobInterstitial::SetConsent(Consent consent) const {
    return ConsentRequest(consent);
}

void AdmobInterstitial::LoadAd() {
    // Null until Initialize has run, so an earlier load does nothing.
    if (!interstitial) return;
    // The close handler destroyed the last one; a destroyed ad loads nothing, so start a fresh one.
    if (interstitial->IsDestroyed()) CreateAd();
    if (auto request = SetConsent(Adconsent)) interstitial->LoadAd(*request);
}

void AdmobInterstitial::ShowAd() {
    // Does nothing until a load has been reported. The flag is cleared in HandleOnAdOpened, not
    // here.
    if (isAdLoaded() && interstitial) interstitial->Show();
}

void AdmobInterstitial::HandleOnAdLoaded() {
    _isAdLoaded = true;
    Logs::ShowLog("Admob Interstitial Ad Loaded", LogType::Log);
}

void AdmobInterstitial::HandleOnAdFailedToLoad(const sdk::admob::AdFailedToLoadEventArgs&) {
    Logs::ShowLog("Admob Interstitial Ad fail to load", LogType::Log);
}

void AdmobInterstitial::HandleOnAdOpened() {
    _isAdLoaded = false;
    Logs::ShowLog("Admob Interstitial Ad Shown", LogType::Log);
}

void AdmobInterstitial::HandleOnAdClosed() {
    // The pointer stays set, which lets LoadAd ask IsDestroyed and build a new ad.
    if (interstitial) interstitial->Destroy();
    Logs::ShowLog("Admob Interstitial Ad Closed", LogType::Log);
}

void AdmobInterstitial::HandleOnAdLeavingApplication() { Logs::ShowLog("User leaving application", LogType::Log); }

}  // namespace Orvex::Adpater::Admob
