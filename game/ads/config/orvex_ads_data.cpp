/*
 * Turns network enumeration values into adapter namespaces, identifiers and display names. The
 * header's getId and getAppId cast their enum to an integer and end in IdOf and AppIdOf, which
 * look up the AdSequence asset on each call and give an empty string when it is absent. The
 * ValueName overloads work without the asset.
 */
#include "game/ads/config/orvex_ads_data.h"

#include <fmt/format.h>

#include "game/ads/config/ad_sequence.h"

namespace Orvex {

std::string OrvexAdsData::AdapterNamespace(const char* network) {
    return fmt::format("{}.{}.{}", _namespace, _namespaceAdapters, network);
}

// The tens digit stands for the ad kind and the units digit for the network: 12 is rewarded on
// Audience Network, 20 a banner on Admob. The Unity values 1, 11 and 21 and the OrvexAds value 3
// reach the default and give an empty string.
std::string OrvexAdsData::IdOf(int32_t value) {
    const AdSequence* seq = AdSequence::Instance();
    if (!seq) return {};
    const AdIds& ids = seq->adIds;
    switch (value) {
        case 0: return ids.admobIds.Interstitial;
        case 2: return ids.audienceNetworkIds.Interstitial;
        case 10: return ids.admobIds.RewardedVideo;
        case 12: return ids.audienceNetworkIds.RewardedVideo;
        case 20: return ids.admobIds.Banner;
        case 22: return ids.audienceNetworkIds.Banner;
        case 30: return ids.admobIds.Native;
        default: return {};
    }
}

// 1, 11 and 21 are Unity's interstitial, rewarded and banner values; all three share one
// application identifier.
std::string OrvexAdsData::AppIdOf(int32_t value) {
    const AdSequence* seq = AdSequence::Instance();
    if (!seq) return {};
    if (value == 1 || value == 11 || value == 21) return seq->adIds.unityAdsIds.AppId;
    return {};
}

namespace {
// An integer cast to an enum that has no such enumerator matches no case, so the name stays null
// and 7 prints as "7".
std::string NameOr(const char* name, int32_t v) { return name ? std::string(name) : std::to_string(v); }
}  // namespace

std::string ValueName(InterstitialAdType v) {
    const char* n = nullptr;
    switch (v) {
        case InterstitialAdType::Admob: n = "Admob"; break;
        case InterstitialAdType::Unity: n = "Unity"; break;
        case InterstitialAdType::AudienceNetwork: n = "AudienceNetwork"; break;
        case InterstitialAdType::OrvexAds: n = "OrvexAds"; break;
    }
    return NameOr(n, int32_t(v));
}

std::string ValueName(RewardedAdType v) {
    const char* n = nullptr;
    switch (v) {
        case RewardedAdType::Admob: n = "Admob"; break;
        case RewardedAdType::Unity: n = "Unity"; break;
        case RewardedAdType::AudienceNetwork: n = "AudienceNetwork"; break;
    }
    return NameOr(n, int32_t(v));
}

std::string ValueName(BannerAdType v) {
    const char* n = nullptr;
    switch (v) {
        case BannerAdType::Admob: n = "Admob"; break;
        case BannerAdType::Unity: n = "Unity"; break;
        case BannerAdType::AudienceNetwork: n = "AudienceNetwork"; break;
    }
    return NameOr(n, int32_t(v));
}

std::string ValueName(NativeAdType v) { return NameOr(v == NativeAdType::Admob ? "Admob" : nullptr, int32_t(v)); }

const char* ConsentName(Consent c) {
    switch (c) {
        case Consent::Granted: return "Granted";
        case Consent::Revoked: return "Revoked";
        case Consent::Default: return "Default";
    }
    return "?";
}

}  // namespace Orvex
