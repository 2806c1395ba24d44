#pragma once
// The process-wide adapter table, keyed by network value, and the step that
// initialises one adapter for the controller.
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/type_registry.h"
#include "game/ads/adapters/ad_bases.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/config/orvex_ads_data.h"

namespace Orvex {

class NetworkInitialization {
public:
    static constexpr int32_t interstitialID = 0;
    static constexpr int32_t rewardedVideoID = 1;
    static constexpr int32_t bannerID = 2;
    static constexpr int32_t nativeID = 3;

    // Null places are classes that are not part of the build. Filled once and
    // kept for the process.
    static std::map<int32_t, std::unique_ptr<k9::Reflectable>> dictionaryNetworks;

    template <class T, class T1>
    static T1* GetAdNetwork(T networkName) {
        static_assert(std::is_enum_v<T>);
        auto it = dictionaryNetworks.find(int32_t(networkName));
        if (it == dictionaryNetworks.end() || !it->second) return nullptr;
        return dynamic_cast<T1*>(it->second.get());
    }

    template <class T>
    static bool InitializeAd(T adType, std::vector<int32_t>& initializedAds, int32_t uIdentifier, Consent consent) {
        int32_t v = int32_t(adType);
        if (uIdentifier < interstitialID || uIdentifier > nativeID) return false;
        for (int32_t listed : initializedAds)
            if (listed == v) return false;
        std::string id = OrvexAdsData::getId(adType);
        std::string appId = OrvexAdsData::getAppId(adType);
        const char* suffix = nullptr;
        switch (uIdentifier) {
            case interstitialID: {
                auto* a = GetAdNetwork<T, InterstitialBase>(adType);
                if (!a) return false;
                a->Initialize(id, appId, consent);
                suffix = " Interstitial Initialized";
                break;
            }
            case rewardedVideoID: {
                auto* a = GetAdNetwork<T, RewardedBase>(adType);
                if (!a) return false;
                a->Initialize(id, appId, consent);
                suffix = " Rewarded Initialized";
                break;
            }
            case bannerID: {
                auto* a = GetAdNetwork<T, BannerBase>(adType);
                if (!a) return false;
                a->Initialize(id, appId, consent);
                suffix = " Banner Initialized";
                break;
            }
            default: {
                auto* a = GetAdNetwork<T, NativeBase>(adType);
                if (!a) return false;
                a->Initialize(id, appId, consent);
                break;
            }
        }
        if (suffix) Logs::ShowLog(ValueName(adType) + suffix, LogType::Log);
        initializedAds.push_back(v);
        return true;
    }

    // Tests and shutdown: stops the SDK stand-ins, drops queued SDK events and
    // empties the table so the next registration starts afresh.
    static void Shutdown();
};

}  // namespace Orvex
