/*
 * Runs rewarded ads through the Unity Ads SDK, with the adapter itself as the listener. The SDK's
 * callbacks copy their arguments into the event queue, and the Handle methods do the work when the
 * queue is drained. HandleReady sets the loaded flag that ShowAd tests; a finished ad clears it,
 * requests the next one and raises completion.
 */
#include "game/ads/adapters/unityads/unity_rewarded.h"

#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "game/ads/adapters/unityads/unity_consent.h"
#include "game/ads/config/ad_sequence.h"

namespace Orvex::Adpater::UnityAds {

using sdk::unityads::Advertisement;
using sdk::unityads::ShowResult;

void UnityRewarded::Register() { k9::TypeRegistry::Register<UnityRewarded>(kFullName); }

UnityRewarded::~UnityRewarded() { Advertisement::RemoveListener(this); }

void UnityRewarded::Initialize(const std::string&, const std::string& appId, Consent consent) {
    // Added before the SDK starts, so that events raised during the start already find this
    // listener.
    Advertisement::AddListener(this);
    StartSdk(appId, consent);
    if (const AdSequence* seq = AdSequence::Instance()) placementID = seq->adIds.unityAdsIds.RewardedPlacementID;
}

void UnityRewarded::SetConsent(Consent consent) { UnityAds::SetConsent(consent); }

void UnityRewarded::LoadAd() { Advertisement::Load(placementID); }

void UnityRewarded::ShowAd() {
    // This tests the flag set by HandleReady, not the SDK, so an ad can be shown only after the
    // queue has delivered its ready event.
    if (isAdLoaded()) Advertisement::Show(placementID);
}

void UnityRewarded::OnUnityAdsReady(const std::string& placementId) {
    SdkEventQueue::Post([this, placementId] { HandleReady(placementId); });
}

void UnityRewarded::OnUnityAdsDidError(const std::string& message) {
    SdkEventQueue::Post([this, message] { HandleError(message); });
}

void UnityRewarded::OnUnityAdsDidStart(const std::string&) {}

void UnityRewarded::OnUnityAdsDidFinish(const std::string& placementId, ShowResult showResult) {
    SdkEventQueue::Post([this, placementId, showResult] { HandleFinish(placementId, showResult); });
}

void UnityRewarded::HandleReady(const std::string& placementId) {
    // An event may name another placement, such as the interstitial's; that must not mark the
    // rewarded ad as loaded.
    if (placementId != placementID) return;
    _isAdLoaded = true;
    RaiseAdLoaded();
    Logs::ShowLog("UnityAds Rewarded Ad Available", LogType::Log);
}

void UnityRewarded::HandleError(const std::string& message) {
    Logs::ShowLog("UnityAds Rewarded Ad Error: " + message, LogType::Log);
}

void UnityRewarded::HandleFinish(const std::string& placementId, ShowResult showResult) {
    switch (showResult) {
        case ShowResult::Failed: Logs::ShowLog("UnityAds Rewarded Ad Failed to Complete", LogType::Log); break;
        case ShowResult::Skipped: Logs::ShowLog("UnityAds Rewarded Ad Skipped", LogType::Log); break;
        case ShowResult::Finished:
            if (placementId != placementID) break;
            // The flag is cleared before completion is raised, so a completion handler that asks
            // isAdLoaded does not find the used ad still available.
            _isAdLoaded = false;
            LoadAd();
            RaiseAdCompleted();
            Logs::ShowLog("UnityAds Rewarded Ad Completed", LogType::Log);
            break;
    }
}

}  // namespace Orvex::Adpater::UnityAds
