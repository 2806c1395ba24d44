/*
 * Exercises the simulated AdMob and Unity Ads networks: seeded fill, latency, banner visibility,
 * video results and settings read from a JSON asset. A test shuts the network down, installs
 * settings, loads an ad and waits for events before checking the outcome. The network state is
 * global, so the order of Shutdown and SetSandbox matters, and tests that override the asset clear
 * it again. Events arrive on another thread, which is why handlers that collect results take a
 * lock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "sdk/admob/banner_view.h"
#include "sdk/admob/interstitial_ad.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/common/network_sandbox.h"
#include "sdk/unityads/advertisement.h"

namespace {

using namespace sdk;

// Fill outcomes of a run of loads, in order.
std::vector<bool> AdmobRun(const admob::SandboxSettings& settings, int loads) {
    // Starts from a fresh network, so the random sequence depends on the given seed and not on
    // loads made by earlier tests.
    admob::MobileAds::Shutdown();
    admob::MobileAds::SetSandbox(settings);
    admob::InterstitialAd ad("ca-app-pub-0000000000000001/0000000001");
    std::vector<bool> out;
    std::mutex m;
    ad.OnAdLoaded.Add([&] {
        std::lock_guard lock(m);
        out.push_back(true);
    });
    ad.OnAdFailedToLoad.Add([&](admob::AdFailedToLoadEventArgs) {
        std::lock_guard lock(m);
        out.push_back(false);
    });
    for (int i = 0; i < loads; ++i) {
        ad.LoadAd(admob::AdRequest::Builder().Build());
        // Waiting after each load keeps one request in flight at a time, so out[i] is the outcome
        // of load i.
        admob::MobileAds::WaitForEvents();
    }
    // The handlers refer to out and m, which are destroyed before ad because they were declared
    // after it. The network is shut down while both still exist.
    admob::MobileAds::Shutdown();
    return out;
}

TEST(AdSandbox, SeededRunsRepeatAndFollowTheFillRate) {
    admob::SandboxSettings s;
    s.seed = 42;
    s.fillRate = 0.5;
    auto a = AdmobRun(s, 200), b = AdmobRun(s, 200);
    EXPECT_EQ(a, b);
    int filled = int(std::count(a.begin(), a.end(), true));
    // 100 fills are expected from 200 loads. The standard deviation is about 7, so the limits of
    // 60 and 140 lie more than five deviations away, yet a wrong rate would still be noticed.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
    s.seed = 43;
    // Another seed must give another sequence; two independent runs of 200 even chances
    // practically never match.
    EXPECT_NE(AdmobRun(s, 200), a);
    s.fillRate = 0;
    auto none = AdmobRun(s, 10);
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0);
}

TEST(AdSandbox, SettingsComeFromTheSandboxAssetAndTheFlagOverridesThem) {
    k9::LogCapture log;
    k9::Assets::SetOverride("Ads Sandbox",
                            R"({"seed": 5, "admob": {"fillRate": 0.25, "latency": [0.1, 0.2], "fail": ["native"],
        "rewardedSeconds": 3}, "unityads": {"fillRate": 0.5, "fail": ["video"], "videoSeconds": 2}})");
    // Shutting down after the override is in place makes the next Settings call take its values
    // from the asset.
    admob::MobileAds::Shutdown();
    auto s = admob::Sandbox::Get().Settings();
    // The seed sits at the top level of the JSON, outside the section of either network.
    EXPECT_EQ(s.seed, 5u);
    EXPECT_DOUBLE_EQ(s.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.minLatency, 0.1);
    EXPECT_DOUBLE_EQ(s.maxLatency, 0.2);
    EXPECT_EQ(s.fail, std::vector<std::string>{"native"});
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 3);
    // Settings given in code win over the asset, whose fill rate was 0.25.
    admob::MobileAds::SetSandbox({.fillRate = 1});
    EXPECT_DOUBLE_EQ(admob::Sandbox::Get().Settings().fillRate, 1);
    admob::MobileAds::Shutdown();
    // Overrides are global and would otherwise leak into later tests.
    k9::Assets::ClearOverrides();
}

TEST(AdSandbox, LatencyDelaysTheLoadedEvent) {
    admob::MobileAds::Shutdown();
    // Equal minimum and maximum remove the randomness and fix the delay at 150 ms.
    admob::MobileAds::SetSandbox({.minLatency = 0.15, .maxLatency = 0.15});
    admob::InterstitialAd ad("ca-app-pub-0000000000000001/0000000001");
    ad.LoadAd(admob::AdRequest::Builder().Build());
    EXPECT_FALSE(ad.IsLoaded());
    admob::MobileAds::WaitForEvents();  // due later than now: not waited for
    EXPECT_FALSE(ad.IsLoaded());
    // Polls for at least a second in total, far more than the 150 ms needed, and stops as soon as
    // the ad has loaded.
    for (int i = 0; i < 200 && !ad.IsLoaded(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ad.IsLoaded());
    admob::MobileAds::Shutdown();
}

TEST(AdSandbox, DestroyedBannerLeavesTheScreenAndHiddenOneStays) {
    admob::MobileAds::Shutdown();
    // Default settings fill every request without delay, so the banner is loaded once
    // WaitForEvents returns.
    admob::MobileAds::SetSandbox({});
    admob::BannerView a("ca-app-pub-0000000000000001/0000000003", admob::AdSize::Banner, admob::AdPosition::Top);
    a.OnAdLoaded.Add([&] {});
    a.LoadAd(admob::AdRequest::Builder().Build());
    admob::MobileAds::WaitForEvents();
    a.Show();
    ASSERT_EQ(admob::Sandbox::Get().Screen().size(), 1u);
    a.Hide();
    // Hiding keeps the entry and clears its visible flag; just Destroy takes it off the list.
    ASSERT_EQ(admob::Sandbox::Get().Screen().size(), 1u);
    EXPECT_FALSE(admob::Sandbox::Get().Screen()[0].visible);
    a.Destroy();
    EXPECT_TRUE(admob::Sandbox::Get().Screen().empty());
    // A destroyed banner must stay gone, even if the game still holds the object and shows it
    // again.
    a.Show();
    EXPECT_TRUE(admob::Sandbox::Get().Screen().empty());
    admob::MobileAds::Shutdown();
}

TEST(AdSandbox, UnityVideoClosedEarlyIsSkippedAndWatchedThroughIsFinished) {
    // Records finish results alone; the other callbacks are empty because the interface requires
    // them.
    struct Listener : unityads::IUnityAdsListener {
        std::mutex m;
        std::vector<unityads::ShowResult> results;
        void OnUnityAdsReady(const std::string&) override {}
        void OnUnityAdsDidError(const std::string&) override {}
        void OnUnityAdsDidStart(const std::string&) override {}
        void OnUnityAdsDidFinish(const std::string&, unityads::ShowResult r) override {
            std::lock_guard lock(m);
            results.push_back(r);
        }
    } listener;
    // Both videos are closed straight after they start. At 60 s that is too early and counts as
    // Skipped; at 0 s the full length has already passed, so it counts as Finished.
    for (double seconds : {60.0, 0.0}) {
        unityads::Advertisement::Shutdown();
        unityads::Advertisement::SetSandbox({.videoSeconds = seconds});
        // Registered anew in each pass, since the Shutdown above starts the network over.
        unityads::Advertisement::AddListener(&listener);
        unityads::Advertisement::Initialize("4213867");
        unityads::Advertisement::Load("video");
        unityads::Advertisement::WaitForEvents();
        ASSERT_TRUE(unityads::Advertisement::IsReady("video"));
        unityads::Advertisement::Show("video");
        // Showing uses up the loaded video, so a further Show needs another Load first. The call
        // after the loop relies on this to get Failed.
        EXPECT_FALSE(unityads::Advertisement::IsReady("video"));
        auto screen = unityads::Advertisement::Screen();
        ASSERT_EQ(screen.size(), 1u);
        unityads::Advertisement::Close(screen[0].id);
        unityads::Advertisement::WaitForEvents();
    }
    unityads::Advertisement::Show("video");  // not ready after Shutdown: failed
    unityads::Advertisement::WaitForEvents();
    unityads::Advertisement::Shutdown();
    EXPECT_EQ(listener.results,
              (std::vector<unityads::ShowResult>{unityads::ShowResult::Skipped, unityads::ShowResult::Finished,
                                                 unityads::ShowResult::Failed}));
}

}  // namespace

// A slip in the sandbox file costs the slipped field, named with the file, and
// never the game: no exception, no deep recursion, no overflowing duration.
TEST(AdSandbox, BadFieldsAreNamedAndLeaveTheDefaults) {
    // Ties the asset name to a file path, which is the name the error lines are expected to carry.
    k9::Assets::Register("Ads Sandbox", "ads/sandbox.json");
    // 60000 nested arrays would exhaust the stack of a parser that recursed without a limit. The
    // string must outlive the table below, which keeps a pointer into it.
    const std::string deep = std::string(60000, '[') + std::string(60000, ']');
    struct Case {
        const char* text;
        const char* named;  // in the error line; "" when none is expected
    };
    // Each row has one slip. Quoted names are top-level keys and dotted ones are a section and its
    // field. The range [2, 1] has valid numbers but its minimum exceeds its maximum.
    const Case cases[] = {
        {R"({"admob": {"fillRate": "x"}})", "admob.fillRate"},
        {R"({"seed": "x"})", "\"seed\""},
        {R"({"seed": null})", "\"seed\""},
        {R"({"seed": {}})", "\"seed\""},
        {R"({"seed": -1})", "\"seed\""},
        {R"({"admob": {"rewardedSeconds": "5"}})", "admob.rewardedSeconds"},
        {R"({"unityads": {"videoSeconds": null}})", "unityads.videoSeconds"},
        {R"({"unityads": {"videoSeconds": 1e20}})", "unityads.videoSeconds"},
        {R"({"admob": {"latency": [0.1, "a"]}})", "admob.latency"},
        {R"({"admob": {"latency": [2, 1]}})", "admob.latency"},
        {R"({"admob": 5})", "\"admob\""},
        {"[1, 2]", "top level"},
        {deep.c_str(), "nests deeper"},
    };
    for (const Case& c : cases) {
        // Shortened because the nested case is 120000 characters long.
        SCOPED_TRACE(std::string(c.text).substr(0, 60));
        k9::Assets::SetOverride("Ads Sandbox", c.text);
        // A new capture per case, so the first error belongs to this text and not to an earlier
        // one.
        k9::LogCapture log;
        admob::SandboxSettings a;
        unityads::SandboxSettings u;
        // Both sections are read for every text, so a slip in one network must also leave the
        // other at its defaults.
        ASSERT_NO_THROW(a = NetworkSettingsFromAsset<admob::SandboxSettings>("admob"));
        ASSERT_NO_THROW(u = NetworkSettingsFromAsset<unityads::SandboxSettings>("unityads"));
        EXPECT_EQ(a.seed, 1u);
        EXPECT_DOUBLE_EQ(a.fillRate, 1.0);
        EXPECT_DOUBLE_EQ(a.maxLatency, 0.0);
        EXPECT_DOUBLE_EQ(a.rewardedSeconds, 5.0);
        EXPECT_DOUBLE_EQ(u.videoSeconds, 5.0);
        const auto errors = log.Texts(k9::LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find("ads/sandbox.json"), std::string::npos) << errors.front();
        EXPECT_NE(errors.front().find(c.named), std::string::npos) << errors.front();
    }
    k9::Assets::ClearOverrides();
}
