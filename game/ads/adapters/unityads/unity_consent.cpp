/*
 * Starts the Unity Ads SDK if it is not yet running and passes the consent on as "gdpr" metadata.
 */
#include "game/ads/adapters/unityads/unity_consent.h"

#include "sdk/unityads/advertisement.h"

namespace Orvex::Adpater::UnityAds {

void SetConsent(Consent consent) {
    // Default sends nothing at all; Granted sends "true" and Revoked "false".
    if (consent == Consent::Default) return;
    sdk::unityads::MetaData gdpr("gdpr");
    gdpr.Set("consent", consent == Consent::Granted ? "true" : "false");
    sdk::unityads::Advertisement::SetMetaData(gdpr);
}

void StartSdk(const std::string& appId, Consent consent) {
    if (sdk::unityads::Advertisement::isInitialized()) return;
    sdk::unityads::Advertisement::Initialize(appId);
    SetConsent(consent);
}

}  // namespace Orvex::Adpater::UnityAds
