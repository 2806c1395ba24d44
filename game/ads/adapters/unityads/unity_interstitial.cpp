/*
 * Drives a Unity Ads interstitial by its placement identifier. Initialize starts the SDK and
 * copies the identifier from the ad sequence, LoadAd requests an ad, and ShowAd asks the SDK
 * whether one is ready before showing it. No readiness is stored here.
 */
#include "game/ads/adapters/unityads/unity_interstitial.h"

#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/unityads/unity_consent.h"
#include "game/ads/config/ad_sequence.h"
#include "sdk/unityads/advertisement.h"

namespace Orvex::Adpater::UnityAds {

using sdk::unityads::Advertisement;

void UnityInterstitial::Register() { k9::TypeRegistry::Register<UnityInterstitial>(kFullName); }

void UnityInterstitial::Initialize(const std::string&, const std::string& appId, Consent consent) {
    StartSdk(appId, consent);
    if (const AdSequence* seq = AdSequence::Instance()) placementID = seq->adIds.unityAdsIds.InterstitialPlacementID;
}

void UnityInterstitial::SetConsent(Consent consent) { UnityAds::SetConsent(consent); }

void UnityInterstitial::LoadAd() { Advertisement::Load(placementID); }

bool UnityInterstitial::isAdLoaded() {
    if (Advertisement::IsReady(placementID)) Logs::ShowLog("Unity Ads Interstitial Loaded", LogType::Log);
    else Logs::ShowLog("Unity Ads Interstitial not Loaded", LogType::Log);
    return Advertisement::IsReady(placementID);
}

void UnityInterstitial::ShowAd() {
    // When no ad is ready the call ends with just the log line from isAdLoaded; the request is not
    // kept for later.
    if (isAdLoaded()) Advertisement::Show(placementID);
}

}  // namespace Orvex::Adpater::UnityAds
