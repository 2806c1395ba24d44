#pragma once
// An engine with the ad layer's process-wide state reset around each test,
// both SDK stand-ins filling every request at once, and helpers to write a
// configuration and to let SDK events reach the main thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/ads/adapters/adapter_classes.h"
#include "game/ads/adapters/network_initialization.h"
#include "game/ads/adapters/sdk_event_queue.h"
#include "game/ads/config/ad_sequence.h"
#include "game/ads/mediation/mediation_object.h"
#include "game/ads/mediation/orvex_ads_mediation.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/unityads/advertisement.h"

namespace ads_test {

using namespace Orvex;

// A table entry written compactly for tests.
inline SceneSequence Entry(std::vector<InterstitialAdType> inter, InterstitialAdType interFail,
                           std::vector<RewardedAdType> rew = {}, RewardedAdType rewFail = RewardedAdType::Admob,
                           std::vector<BannerAdType> ban = {}, BannerAdType banFail = BannerAdType::Admob) {
    SceneSequence e;
    e.interstitial = {std::move(inter), interFail};
    e.rewarded = {std::move(rew), rewFail};
    e.banner.sequence = std::move(ban);
    e.banner.failOver = banFail;
    return e;
}

// The shipped table's shape: AdMob first, Unity Ads as fail-over, in both entries.
inline std::vector<SceneSequence> TwoNetworkTable() {
    auto e = Entry({InterstitialAdType::Admob}, InterstitialAdType::Unity, {RewardedAdType::Admob},
                   RewardedAdType::Unity, {BannerAdType::Admob}, BannerAdType::Unity);
    return {e, e};
}

struct AdsFixture : ::testing::Test {
    k9::LogCapture log;
    k9::Engine engine;
    k9::Scene* scene = nullptr;
    std::shared_ptr<AdSequence> seq = std::make_shared<AdSequence>();

    AdsFixture() {
        RegisterAdapterClasses();
        sdk::admob::MobileAds::SetSandbox({});
        sdk::unityads::Advertisement::SetSandbox({});
        seq->logType = LogLevel::Full;
        seq->Init = InitializiationType::OnDemad;
        seq->sequence = TwoNetworkTable();
        AdSequence::SetInstance(seq);
        scene = &engine.NewEmptyScene();
    }
    ~AdsFixture() override {
        ShutdownAds();
        k9::Assets::ClearOverrides();
    }

    OrvexAdsMediation* MakeController() {
        return scene->CreateObject("OrvexAdsMediation")->AddComponent<OrvexAdsMediation>();
    }
    OrvexAdsMediation* MakeInitialized() {
        auto* c = MakeController();
        c->Initialize();
        return c;
    }

    // Lets the SDK threads finish and their events run on the main thread,
    // including events raised by what those handlers asked for.
    void Pump(int rounds = 3) {
        for (int i = 0; i < rounds; ++i) {
            sdk::admob::MobileAds::WaitForEvents();
            sdk::unityads::Advertisement::WaitForEvents();
            SdkEventQueue::Drain();  // adapters tested without a controller have no pump
            engine.Step(1 / 60.f);
        }
    }

    std::vector<std::string> Lines() const { return log.Texts(); }
    std::vector<std::string> Errors() const { return log.Texts(k9::LogLevel::Error); }
    int CountOf(const std::string& text) const {
        auto t = log.Texts();
        return int(std::count(t.begin(), t.end(), text));
    }

    template <class T>
    static T* Adapter(int32_t key) {
        auto it = NetworkInitialization::dictionaryNetworks.find(key);
        return it == NetworkInitialization::dictionaryNetworks.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
};

}  // namespace ads_test
