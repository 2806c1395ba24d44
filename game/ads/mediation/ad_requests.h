#pragma once
// What game code may ask of the ad layer. Every request goes through the live
// controller and only when it exists; none blocks, fails or reports back:
//
//   if (auto& ads = Orvex::OrvexAdsMediation::Instance) {
//       ads->HideBanner();      // hide before show where a caller does both
//       ads->ShowBanner(1);     // 0 in the menu scene, 1 in the gameplay scene
//   }
//   if (auto& ads = Orvex::OrvexAdsMediation::Instance) ads->ShowInterstitialAd(0);
//
// Requests used by the game: ShowBanner(sceneId), HideBanner(),
// ShowInterstitialAd(sceneId). The controller also offers ShowRewardedAd(sceneId)
// with the OnRewardedAdLoaded and OnRewardedAdCompleted callback lists.
#include "game/ads/mediation/orvex_ads_mediation.h"
