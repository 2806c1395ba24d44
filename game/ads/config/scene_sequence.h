#pragma once
// One entry of the scene-sequence table: per ad kind, the networks to try in
// order and the fail-over tried last.
#include <vector>

#include "game/ads/config/network_type.h"
#include "game/ads/config/orvex_ads_data.h"

namespace Orvex {

struct Interstitial {
    std::vector<InterstitialAdType> sequence;
    InterstitialAdType failOver = InterstitialAdType::Admob;
};

struct Rewarded {
    std::vector<RewardedAdType> sequence;
    RewardedAdType failOver = RewardedAdType::Admob;
};

struct Banner {
    bool Enable = false;
    NetworkType::BannerSize BannerSize = NetworkType::BannerSize::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom_Center;
    std::vector<BannerAdType> sequence;
    BannerAdType failOver = BannerAdType::Admob;
};

struct NativeAdSettings {
    bool _enable = false;
    NativeAdType sequence = NativeAdType::Admob;
};

struct IconAdSettings {
    bool _enable = false;
    float _size[2] = {0, 0};  // width, height in UI units
};

struct SceneSequence {
    NetworkType::SceneName sceneName = NetworkType::SceneName::MainMenu;
    Interstitial interstitial;
    Rewarded rewarded;
    Banner banner;
    NativeAdSettings nativeAd;
    IconAdSettings iconAd;
};

}  // namespace Orvex
