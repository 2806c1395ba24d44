/*
 * Puts the AdMob and Unity Ads adapter classes on the type registry. Call it before
 * OrvexAdsData::InitializeAdNetworks, which creates adapters by class name once and keeps the
 * result.
 */
#include "game/ads/adapters/adapter_classes.h"

#include "game/ads/adapters/admob/admob_banner.h"
#include "game/ads/adapters/admob/admob_interstitial.h"
#include "game/ads/adapters/admob/admob_native_ad.h"
#include "game/ads/adapters/admob/admob_rewarded.h"
#include "game/ads/adapters/unityads/unity_banner.h"
#include "game/ads/adapters/unityads/unity_interstitial.h"
#include "game/ads/adapters/unityads/unity_rewarded.h"

namespace Orvex {

void RegisterAdapterClasses() {
    Adpater::Admob::AdmobInterstitial::Register();
    Adpater::Admob::AdmobRewarded::Register();
    Adpater::Admob::AdmobBanner::Register();
    Adpater::Admob::AdmobNativeAd::Register();
    // Unity Ads has no native adapter, which matches its table keys 1, 11 and 21.
    Adpater::UnityAds::UnityInterstitial::Register();
    Adpater::UnityAds::UnityRewarded::Register();
    Adpater::UnityAds::UnityBanner::Register();
}

}  // namespace Orvex
