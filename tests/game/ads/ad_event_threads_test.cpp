/*
 * A seeded stress test drives the ad controller for 600 engine frames while loads from both
 * sandboxes land at random moments. One generator picks the controller call, decides which ads on
 * screen are closed or tapped, and now and then makes the main thread sleep so that the SDK
 * threads can get ahead. The two handlers just count and compare thread ids, and the totals are
 * checked after a last Pump has delivered what was still queued.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "game/ads/views/test_ad_overlay.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using ads_test::AdsFixture;

namespace {

// Loads finish on the SDK threads with small random latencies while the game
// keeps asking for loads and shows and the player closes what appears. Every
// handler must run on the main thread; ThreadSanitizer checks the rest.
TEST_F(AdsFixture, AdEventThreadsReachHandlersOnlyOnTheMainThread) {
    sdk::admob::MobileAds::SetSandbox(
        {.seed = 3, .fillRate = 0.8, .minLatency = 0, .maxLatency = 0.003, .rewardedSeconds = 0.002});
    sdk::unityads::Advertisement::SetSandbox(
        {.seed = 4, .fillRate = 0.8, .minLatency = 0, .maxLatency = 0.003, .videoSeconds = 0.002});
    seq->sequence[0].nativeAd._enable = true;
    auto* c = MakeInitialized();
    auto* overlay = c->gameObject()->CreateChild("Test Ads")->AddComponent<TestAdOverlay>();

    const auto mainThread = std::this_thread::get_id();
    // Plain ints are enough because the handlers should run on this thread; a handler called from
    // an SDK thread would raise offMain and also give ThreadSanitizer an unsynchronized write to
    // find.
    int offMain = 0, loaded = 0, completed = 0;
    c->OnRewardedAdLoaded.push_back([&] {
        ++loaded;
        if (std::this_thread::get_id() != mainThread) ++offMain;
    });
    c->OnRewardedAdCompleted.push_back([&] {
        ++completed;
        if (std::this_thread::get_id() != mainThread) ++offMain;
    });
    k9::GameObject* frame = scene->CreateObject("frame");

    // The seed fixes the numbers drawn, not the run: how many are drawn per frame depends on what
    // is on screen, and that depends on load timing. Hence the loose lower bounds at the end.
    std::mt19937 rng(11);
    for (int frameNo = 0; frameNo < 600; ++frameNo) {
        switch (rng() % 8) {
            case 0: c->LoadAds(); break;
            case 1: c->ShowInterstitialAd(int(rng() % 2)); break;
            case 2: c->ShowRewardedAd(int(rng() % 2)); break;
            case 3: c->ShowBanner(int(rng() % 2)); break;
            case 4: c->HideBanner(); break;
            case 5: c->ShowNativeAd(0, frame, nullptr, nullptr, nullptr, nullptr); break;
            default: break;
        }
        // The player closes full-screen ads and taps banners.
        for (auto& a : sdk::admob::Sandbox::Get().Screen()) {
            if (a.kind == sdk::admob::ScreenKind::Interstitial ||
                (a.kind == sdk::admob::ScreenKind::Rewarded && (a.rewardEarned || rng() % 8 == 0)))
                sdk::admob::Sandbox::Get().Close(a.id);
            else if (rng() % 16 == 0) sdk::admob::Sandbox::Get().Click(a.id);
        }
        for (auto& a : sdk::unityads::Advertisement::Screen())
            if (a.kind == sdk::unityads::ScreenKind::Video && (a.secondsLeft == 0 || rng() % 8 == 0))
                sdk::unityads::Advertisement::Close(a.id);
        engine.Step(1 / 60.f);
        if (rng() % 4 == 0) std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    Pump();
    EXPECT_EQ(offMain, 0);
    EXPECT_GT(loaded, 10);
    EXPECT_GT(completed, 0);
    EXPECT_GT(log.Count(k9::LogLevel::Info), 100);
    (void)overlay;
}

}  // namespace
