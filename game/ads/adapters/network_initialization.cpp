/*
 * Builds the process-wide adapter table and takes it down. InitializeAdNetworks walks the fixed
 * rows, has CreateAdapter make each adapter by class name and stores it under its key, where
 * GetAdNetwork and InitializeAd later find it. Filling the table doesn't call any adapter's
 * Initialize; InitializeAd does that for one adapter at a time. Shutdown stops the SDKs, drops
 * their queued events and destroys the adapters, in that order.
 */
#include "game/ads/adapters/network_initialization.h"

#include "engine/core/log.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "game/ads/adapters/validator.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/unityads/advertisement.h"

namespace Orvex {

std::map<int32_t, std::unique_ptr<k9::Reflectable>> NetworkInitialization::dictionaryNetworks;

namespace {

struct Row {
    int32_t key;
    int kind;
    const char* network;
    const char* className;
};

// The key divided by ten gives the kind: 21 / 10 is 2, bannerID, and 3 / 10 is 0, interstitialID.
// GetAdNetwork finds a key by casting a network enum to an integer, so keys and enum values have
// to agree.
constexpr Row kRows[] = {
    {0, NetworkInitialization::interstitialID, OrvexAdsData::_namespaceAdaptersAdmob,
     OrvexAdsData::_admobInterstitialClassName},
    {1, NetworkInitialization::interstitialID, OrvexAdsData::_namespaceAdaptersUnityAds,
     OrvexAdsData::_unityInterstitialClassName},
    {2, NetworkInitialization::interstitialID, OrvexAdsData::_namespaceAdaptersAudienceNetwork,
     OrvexAdsData::_audienceNetworkInterstitialClassName},
    {3, NetworkInitialization::interstitialID, OrvexAdsData::_namespaceAdaptersOrvexAds,
     OrvexAdsData::_orvexAdsInterstitialClassName},
    {10, NetworkInitialization::rewardedVideoID, OrvexAdsData::_namespaceAdaptersAdmob,
     OrvexAdsData::_admobRewardedClassName},
    {12, NetworkInitialization::rewardedVideoID, OrvexAdsData::_namespaceAdaptersAudienceNetwork,
     OrvexAdsData::_audienceNetworkRewardedClassName},
    {11, NetworkInitialization::rewardedVideoID, OrvexAdsData::_namespaceAdaptersUnityAds,
     OrvexAdsData::_unityAdsRewardedClassName},
    {20, NetworkInitialization::bannerID, OrvexAdsData::_namespaceAdaptersAdmob, OrvexAdsData::_admobBannerClassName},
    {22, NetworkInitialization::bannerID, OrvexAdsData::_namespaceAdaptersAudienceNetwork,
     OrvexAdsData::_audienceNetworkBannerClassName},
    {21, NetworkInitialization::bannerID, OrvexAdsData::_namespaceAdaptersUnityAds,
     OrvexAdsData::_unityBannerClassName},
    {30, NetworkInitialization::nativeID, OrvexAdsData::_namespaceAdaptersAdmob, OrvexAdsData::_admobNativeAdClassName},
};

// The kind picks the contract type the class is created as, the same one InitializeAd later casts
// to.
std::unique_ptr<k9::Reflectable> CreateAdapter(const Row& row) {
    std::string ns = OrvexAdsData::AdapterNamespace(row.network);
    switch (row.kind) {
        case NetworkInitialization::interstitialID:
            return Validator::validateScript<InterstitialBase>(ns, row.className);
        case NetworkInitialization::rewardedVideoID: return Validator::validateScript<RewardedBase>(ns, row.className);
        case NetworkInitialization::bannerID: return Validator::validateScript<BannerBase>(ns, row.className);
        // Covers nativeID; the rows hold no other kind.
        default: return Validator::validateScript<NativeBase>(ns, row.className);
    }
}

}  // namespace

bool OrvexAdsData::InitializeAdNetworks(const std::function<void()>& onComplete) {
    auto& table = NetworkInitialization::dictionaryNetworks;
    for (const Row& row : kRows) {
        if (table.count(row.key)) {
            // The table is filled once per process; a second run stops here and changes nothing.
            k9::Log::Error("An item with the same key has already been added. Key: {}", row.key);
            return false;
        }
        // A null adapter is stored as well, so its key counts as taken and GetAdNetwork returns
        // null for it.
        table.emplace(row.key, CreateAdapter(row));
    }
    Logs::ShowLog("InitializeAdNetworks Initialized", LogType::Log);
    // Runs before the return and only after a full fill, so a refused second run doesn't call it.
    if (onComplete) onComplete();
    return true;
}

void NetworkInitialization::Shutdown() {
    // SDK threads first: after this no event can be queued for an adapter.
    sdk::admob::MobileAds::Shutdown();
    sdk::unityads::Advertisement::Shutdown();
    // Queued AdMob handlers hold raw adapter pointers, so they have to go before the adapters do.
    SdkEventQueue::Clear();
    dictionaryNetworks.clear();
    // The lists are static and outlive the adapters; left filled, they would still call old
    // subscribers after the next registration.
    RewardedBase::OnAdLoaded.clear();
    RewardedBase::OnAdCompleted.clear();
}

}  // namespace Orvex
