/*
 * Loads, shows and hides a banner through the Unity Ads SDK. A successful load leads straight to
 * showing: LoadAd hands the SDK its load and error callbacks, and BannerLoaded, run later from the
 * event queue, attaches the display callbacks and calls Show. Initialize has to come first, since
 * both steps use the placement identifier it copies from the ad sequence.
 */
#include "game/ads/adapters/unityads/unity_banner.h"

#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "game/ads/adapters/unityads/unity_consent.h"
#include "game/ads/config/ad_sequence.h"

namespace Orvex::Adpater::UnityAds {

using sdk::unityads::Advertisement;
namespace u = sdk::unityads;

void UnityBanner::Register() { k9::TypeRegistry::Register<UnityBanner>(kFullName); }

// The first argument is ignored. The placement comes from the ad sequence and keeps its previous
// value when no sequence is loaded.
void UnityBanner::Initialize(const std::string&, const std::string& appId, Consent consent) {
    StartSdk(appId, consent);
    if (const AdSequence* seq = AdSequence::Instance()) placementID = seq->adIds.unityAdsIds.BannerPlacementID;
}

void UnityBanner::SetConsent(Consent consent) { UnityAds::SetConsent(consent); }

std::string UnityBanner::GetAdSize(BannerSize) const { return {}; }

u::BannerPosition UnityBanner::GetAdPosition(BannerPosition p) const {
    switch (p) {
        case BannerPosition::Top_Center: return u::BannerPosition::TOP_CENTER;
        case BannerPosition::Top_Right: return u::BannerPosition::TOP_RIGHT;
        case BannerPosition::Top_Left: return u::BannerPosition::TOP_LEFT;
        case BannerPosition::Bottom_Center: return u::BannerPosition::BOTTOM_CENTER;
        case BannerPosition::Bottom_Right: return u::BannerPosition::BOTTOM_RIGHT;
        case BannerPosition::Bottom_Left: return u::BannerPosition::BOTTOM_LEFT;
    }
    // Reached only by a value that matches no case above, such as one cast from an integer; bottom
    // centre is the fallback.
    return u::BannerPosition::BOTTOM_CENTER;
}

void UnityBanner::LoadAd(BannerSize size, BannerPosition position) {
    bannerSize = size;
    bannerPosition = position;
    bannerLoadOptions = std::make_shared<u::BannerLoadOptions>();
    // The message is captured by value because the handler runs later on the main thread, when the
    // string behind the SDK's reference may be gone.
    bannerLoadOptions->SetErrorCallback(
        [this](const std::string& m) { SdkEventQueue::Post([this, m] { BannerLoadErrorCallBack(m); }); });
    bannerLoadOptions->SetLoadCallback([this] { SdkEventQueue::Post([this] { BannerLoaded(); }); });
    Advertisement::Banner::SetPosition(GetAdPosition(bannerPosition));
    Advertisement::Banner::Load(placementID, bannerLoadOptions);
}

void UnityBanner::BannerLoaded() {
    Logs::ShowLog("Unity Ads Banner load successful", LogType::Log);
    bannerOptions = std::make_shared<u::BannerOptions>();
    bannerOptions->SetShowCallback([this] { SdkEventQueue::Post([this] { BannerShowCallBack(); }); });
    bannerOptions->SetHideCallback([this] { SdkEventQueue::Post([this] { BannerHideCallBack(); }); });
    bannerOptions->SetClickCallback([this] { SdkEventQueue::Post([this] { BannerClickCallBack(); }); });
    Advertisement::Banner::Show(placementID, bannerOptions);
}

// Both option objects are null until LoadAd and BannerLoaded have made them, so hiding before any
// load goes straight to the SDK call.
void UnityBanner::HideAd() {
    if (bannerLoadOptions) bannerLoadOptions->SetErrorCallback(nullptr);
    if (bannerOptions) bannerOptions->Clear();
    Advertisement::Banner::Hide(true);
}

void UnityBanner::BannerShowCallBack() { Logs::ShowLog("Showing Unity Ads Banner", LogType::Log); }
void UnityBanner::BannerHideCallBack() { Logs::ShowLog("Hiding Unity Ads Banner", LogType::Log); }
void UnityBanner::BannerClickCallBack() { Logs::ShowLog("Unity Ads Banner Clicked", LogType::Log); }
void UnityBanner::BannerLoadErrorCallBack(const std::string& message) {
    Logs::ShowLog("Unity Ads Banner Failed to load with error:" + message, LogType::Log);
}

}  // namespace Orvex::Adpater::UnityAds
