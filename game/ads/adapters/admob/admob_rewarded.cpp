/*
 * Loads and shows AdMob rewarded videos, and tells the shared RewardedBase subscribers when one is
 * ready or has earned its reward. Initialize creates the ad object and wires its events; LoadAd
 * and ShowAd then work on that object. SDK events go through SdkEventQueue, so _isAdLoaded changes
 * and subscribers are called only as the queue is drained.
 */
#include "game/ads/adapters/admob/admob_rewarded.h"

#include "game/ads/adapters/admob/admob_request.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "sdk/admob/mobile_ads.h"

namespace Orvex::Adpater::Admob {

using namespace sdk::admob;

void AdmobRewarded::Register() { k9::TypeRegistry::Register<AdmobRewarded>(kFullName); }

void AdmobRewarded::Initialize(const std::string& id, const std::string&, Consent consent) {
    MobileAds::Initialize([](InitializationStatus) {});
    rewardedAd = std::make_unique<RewardedAd>(id);
    Adconsent = consent;
    rewardedAd->OnAdLoaded.Add([this] { SdkEventQueue::Post([this] { HandleRewardedAdLoaded(); }); });
    rewardedAd->OnAdFailedToLoad.Add(
        [this](AdErrorEventArgs a) { SdkEventQueue::Post([this, a] { HandleRewardedAdFailedToLoad(a); }); });
    rewardedAd->OnAdOpening.Add([this] { SdkEventQueue::Post([this] { HandleRewardedAdOpening(); }); });
    rewardedAd->OnAdFailedToShow.Add(
        [this](AdErrorEventArgs a) { SdkEventQueue::Post([this, a] { HandleRewardedAdFailedToShow(a); }); });
    rewardedAd->OnUserEarnedReward.Add(
        [this](Reward r) { SdkEventQueue::Post([this, r] { HandleUserEarnedReward(r); }); });
    rewardedAd->OnAdClosed.Add([this] { SdkEventQueue::Post([this] { HandleRewardedAdClosed(); }); });
}

std::optional<AdRequest> AdmobRewarded::SetConsent(Consent consent) const { return ConsentRequest(consent); }

void AdmobRewarded::LoadAd() {
    if (!rewardedAd) return;
    // An unknown consent builds no request, and the call ends without asking the SDK for anything.
    if (auto request = SetConsent(Adconsent)) rewardedAd->LoadAd(*request);
}

void AdmobRewarded::ShowAd() {
    if (isAdLoaded() && rewardedAd) rewardedAd->Show();
}

void AdmobRewarded::HandleRewardedAdLoaded() {
    // Set before the subscribers run, so one that asks isAdLoaded or calls ShowAd at once finds
    // the ad ready.
    _isAdLoaded = true;
    RaiseAdLoaded();
    Logs::ShowLog("Admob Rewarded Video Loaded", LogType::Log);
}

void AdmobRewarded::HandleRewardedAdFailedToLoad(const AdErrorEventArgs&) {
    Logs::ShowLog("Admob Rewarded Video fail to load", LogType::Log);
}

void AdmobRewarded::HandleRewardedAdOpening() { Logs::ShowLog("Admob Rewarded Video opened", LogType::Log); }

void AdmobRewarded::HandleRewardedAdFailedToShow(const AdErrorEventArgs&) {
    Logs::ShowLog("Admob Rewarded Video fail to show", LogType::Log);
}

// The reward's content isn't passed on; subscribers learn only that one was earned.
void AdmobRewarded::HandleUserEarnedReward(const Reward&) {
    // Cleared before the subscribers run, so a ShowAd from one of them does nothing until another
    // load is reported.
    _isAdLoaded = false;
    RaiseAdCompleted();
    Logs::ShowLog("Admob Rewarded Video giving reward", LogType::Log);
}

void AdmobRewarded::HandleRewardedAdClosed() { Logs::ShowLog("Admob Rewarded Video Closed", LogType::Log); }

}  // namespace Orvex::Adpater::Admob
