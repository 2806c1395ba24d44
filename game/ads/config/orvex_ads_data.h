#pragma once
// Network values, identifier records and the lookup from a network value to
// its identifiers. The integers of the four network enumerations never
// overlap, so one integer names both the ad kind and the network; the adapter
// table is keyed by it.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace Orvex {

class OrvexAdsData {
public:
    enum class InterstitialAdType : int32_t { Admob = 0, Unity = 1, AudienceNetwork = 2, OrvexAds = 3 };
    enum class RewardedAdType : int32_t { Admob = 10, Unity = 11, AudienceNetwork = 12 };
    enum class BannerAdType : int32_t { Admob = 20, Unity = 21, AudienceNetwork = 22 };
    enum class NativeAdType : int32_t { Admob = 30 };

    struct AdmobIDs {
        std::string Interstitial = "ca-app-pub-7310594421680096/4408153917";
        std::string Banner = "ca-app-pub-7310594421680096/5830261748";
        std::string RewardedVideo = "ca-app-pub-7310594421680096/2896417305";
        std::string Native = "ca-app-pub-7310594421680096/9160723584";
    };
    struct AudienceNetworkIDs {
        std::string Interstitial = "5173920648135207_5173920648135871";
        std::string Banner = "5173920648135207_5173920648136034";
        std::string RewardedVideo = "5173920648135207_5173920648136290";
    };
    struct UnityAdsIDs {
        std::string AppId = "4213867";
        std::string InterstitialPlacementID = "video";
        std::string BannerPlacementID = "banner";
        std::string RewardedPlacementID = "rewardedVideo";
    };
    struct AdIds {
        AdmobIDs admobIds;
        AudienceNetworkIDs audienceNetworkIds;
        UnityAdsIDs unityAdsIds;
    };

    static constexpr const char* _namespace = "Orvex";
    static constexpr const char* _namespaceAdapters = "Adpater";
    static constexpr const char* _namespaceAdaptersAdmob = "Admob";
    static constexpr const char* _namespaceAdaptersAudienceNetwork = "AudienceNetwork";
    static constexpr const char* _namespaceAdaptersUnityAds = "UnityAds";
    static constexpr const char* _namespaceAdaptersOrvexAds = "OrvexAds";
    static constexpr const char* _admobInterstitialClassName = "AdmobInterstitial";
    static constexpr const char* _audienceNetworkInterstitialClassName = "AudienceNetworkInterstitial";
    static constexpr const char* _unityInterstitialClassName = "UnityInterstitial";
    static constexpr const char* _orvexAdsInterstitialClassName = "OrvexInterstitial";
    static constexpr const char* _admobRewardedClassName = "AdmobRewarded";
    static constexpr const char* _audienceNetworkRewardedClassName = "AudienceNetworkRewarded";
    static constexpr const char* _unityAdsRewardedClassName = "UnityRewarded";
    static constexpr const char* _admobBannerClassName = "AdmobBanner";
    static constexpr const char* _unityBannerClassName = "UnityBanner";
    static constexpr const char* _audienceNetworkBannerClassName = "AudienceNetworkBanner";
    static constexpr const char* _admobNativeAdClassName = "AdmobNativeAd";

    // "Orvex.Adpater.<network>", the namespace an adapter class is registered under.
    static std::string AdapterNamespace(const char* network);

    // Ad-unit identifier of a network value; empty for values without one.
    template <class T>
    static std::string getId(T adType) {
        static_assert(std::is_enum_v<T>);
        return IdOf(int32_t(adType));
    }
    // Application identifier; only the Unity Ads values have one.
    template <class T>
    static std::string getAppId(T adType) {
        static_assert(std::is_enum_v<T>);
        return AppIdOf(int32_t(adType));
    }
    static std::string IdOf(int32_t value);
    static std::string AppIdOf(int32_t value);

    // Creates one adapter per registered class into the shared table.
    // Returns false when the table was filled before (the second run is refused).
    static bool InitializeAdNetworks(const std::function<void()>& onComplete = {});
};

using InterstitialAdType = OrvexAdsData::InterstitialAdType;
using RewardedAdType = OrvexAdsData::RewardedAdType;
using BannerAdType = OrvexAdsData::BannerAdType;
using NativeAdType = OrvexAdsData::NativeAdType;

// Name of a network value as the console shows it ("Admob", "Unity"); a value
// without a name prints as its integer.
std::string ValueName(InterstitialAdType v);
std::string ValueName(RewardedAdType v);
std::string ValueName(BannerAdType v);
std::string ValueName(NativeAdType v);

}  // namespace Orvex
