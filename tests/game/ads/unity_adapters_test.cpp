/*
 * Calls the Unity Ads adapters directly, without the controller, and judges them by their log
 * lines, their loaded state and the sandboxed SDK's own records. A test calls Initialize on an
 * adapter, asks for a load or a show, and runs Pump so that the SDK's answers come back to the
 * adapter's handlers. The adapters share one SDK: whichever is initialised first starts it for the
 * others, and the rewarded adapter hears the results of every placement. That is why some tests
 * create a second adapter beside the one they are about.
 */
#include <gtest/gtest.h>

#include "game/ads/adapters/unityads/unity_banner.h"
#include "game/ads/adapters/unityads/unity_interstitial.h"
#include "game/ads/adapters/unityads/unity_rewarded.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using namespace Orvex::Adpater::UnityAds;
using ads_test::AdsFixture;
using sdk::unityads::Advertisement;
using V = std::vector<std::string>;

namespace {

// Returns the id of the first video on screen and passes over banners. Zero means that no video is
// showing, so a caller that needs one can check for it before closing.
uint64_t OnlyVideo() {
    for (auto& a : Advertisement::Screen())
        if (a.kind == sdk::unityads::ScreenKind::Video) return a.id;
    return 0;
}

TEST_F(AdsFixture, UnityAdaptersStartTheSdkOnceAndPassConsentOnlyWithThatStart) {
    UnityInterstitial inter;
    UnityRewarded rewarded;
    UnityBanner banner;
    // The first adapter brings Revoked and the later two Granted. Only the first call starts the
    // SDK, so the single metadata entry says false and the later choices are not sent.
    inter.Initialize("", "4213867", Consent::Revoked);
    rewarded.Initialize("", "4213867", Consent::Granted);
    banner.Initialize("", "4213867", Consent::Granted);
    EXPECT_EQ(Advertisement::InitializeLog(), V{"4213867"});
    auto meta = Advertisement::MetaDataLog();
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta[0].category(), "gdpr");
    EXPECT_EQ(meta[0].Values().at("consent"), "false");
    // Each adapter sets its own placement in Initialize, even when the SDK is already running.
    EXPECT_EQ(inter.placementID, "video");
    EXPECT_EQ(rewarded.placementID, "rewardedVideo");
    EXPECT_EQ(banner.placementID, "banner");
}

TEST_F(AdsFixture, UnityInterstitialAsksTheSdkAndASkippedOneWritesTheRewardedSkipLine) {
    UnityInterstitial inter;
    UnityRewarded rewarded;  // listens to every placement's results
    inter.Initialize("", "4213867", Consent::Default);
    rewarded.Initialize("", "4213867", Consent::Default);
    EXPECT_FALSE(inter.isAdLoaded());
    // The readiness question writes this line itself, so asking is not free of side effects on the
    // log.
    EXPECT_EQ(Lines(), V{"Unity Ads Interstitial not Loaded"});
    inter.LoadAd();
    Pump();
    EXPECT_FALSE(rewarded.isAdLoaded()) << "readiness of another placement";
    log.Clear();
    inter.ShowAd();
    EXPECT_EQ(Lines(), (V{"Unity Ads Interstitial Loaded"}));
    Pump();
    ASSERT_NE(OnlyVideo(), 0u);
    // An early close is reported as Skipped. The rewarded adapter does not compare the placement
    // for that result, so it writes its line for an interstitial it never showed.
    Advertisement::Close(OnlyVideo());  // before the video ends
    Pump();
    EXPECT_TRUE(log.Contains("UnityAds Rewarded Ad Skipped"));
    EXPECT_FALSE(inter.isAdLoaded());
}

TEST_F(AdsFixture, UnityRewardedFinishedPaysOnceAndAsksForTheNextBeforeItsLine) {
    // With zero length the video has ended before it is closed, so the close is reported as
    // Finished and not as Skipped.
    Advertisement::SetSandbox({.videoSeconds = 0});
    int completed = 0, available = 0;
    size_t loadsAtPayment = 0;
    RewardedBase::OnAdCompleted.push_back([&] {
        ++completed;
        // The load count is taken inside the reward callback because only there does it show the
        // order: LoadAd made 1, and the finish handler has already raised it to 2.
        loadsAtPayment = Advertisement::LoadLog().size();
    });
    RewardedBase::OnAdLoaded.push_back([&] { ++available; });
    UnityRewarded rewarded;
    rewarded.Initialize("", "4213867", Consent::Default);
    rewarded.LoadAd();
    Pump();
    EXPECT_TRUE(rewarded.isAdLoaded());
    EXPECT_EQ(available, 1);
    rewarded.ShowAd();
    Pump();
    Advertisement::Close(OnlyVideo());
    Pump(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loadsAtPayment, 2u) << "the next load was asked for before the reward was handed out";
    auto lines = Lines();
    // The line is counted, not just looked for, so a result handled twice would fail here.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "UnityAds Rewarded Ad Completed"), 1);
}

TEST_F(AdsFixture, UnityRewardedListenerTable) {
    UnityRewarded r;
    // The handlers are called by hand without Initialize, so the placement they compare with has
    // to be set here.
    r.placementID = "rewardedVideo";
    using SR = sdk::unityads::ShowResult;
    struct Case {
        std::function<void()> call;
        bool loadedAfter;
        V lines;
    };
    // The rows share one adapter and must run in this order, since each starts from the state the
    // last one left. Ready for its own placement sets the loaded flag, and the error, failed and
    // skipped rows keep it. Failed is logged even for the video placement, while Finished is
    // ignored there. Finished for rewardedVideo clears the flag.
    std::vector<Case> cases = {
        {[&] { r.HandleReady("video"); }, false, {}},
        {[&] { r.HandleReady("rewardedVideo"); }, true, {"UnityAds Rewarded Ad Available"}},
        {[&] { r.HandleError("no fill"); }, true, {"UnityAds Rewarded Ad Error: no fill"}},
        {[&] { r.HandleFinish("video", SR::Failed); }, true, {"UnityAds Rewarded Ad Failed to Complete"}},
        {[&] { r.HandleFinish("rewardedVideo", SR::Skipped); }, true, {"UnityAds Rewarded Ad Skipped"}},
        {[&] { r.HandleFinish("video", SR::Finished); }, true, {}},
        {[&] { r.HandleFinish("rewardedVideo", SR::Finished); }, false, {"UnityAds Rewarded Ad Completed"}},
    };
    for (auto& c : cases) {
        log.Clear();
        c.call();
        EXPECT_EQ(r.isAdLoaded(), c.loadedAfter);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(AdsFixture, UnityBannerLoadsShowsAndHides) {
    UnityBanner banner;
    banner.Initialize("", "4213867", Consent::Default);
    banner.HideAd();  // before any banner: no display callbacks yet, nothing fails
    Pump();
    EXPECT_TRUE(Lines().empty());
    banner.LoadAd(BannerSize::SmartBanner, BannerPosition::Top_Right);
    Pump();
    auto screen = Advertisement::Screen();
    ASSERT_EQ(screen.size(), 1u);
    EXPECT_EQ(screen[0].position, sdk::unityads::BannerPosition::TOP_RIGHT);
    EXPECT_EQ(banner.bannerSize, BannerSize::SmartBanner);
    // LoadAd alone leads to both lines: a banner that loads successfully is shown without a
    // further call.
    EXPECT_EQ(Lines(), (V{"Unity Ads Banner load successful", "Showing Unity Ads Banner"}));
    Advertisement::Click(screen[0].id);
    Pump();
    EXPECT_TRUE(log.Contains("Unity Ads Banner Clicked"));
    banner.HideAd();
    Pump();
    EXPECT_TRUE(Advertisement::Screen().empty());
    EXPECT_FALSE(log.Contains("Hiding Unity Ads Banner")) << "the callbacks were removed before hiding";
    EXPECT_EQ(banner.GetAdSize(BannerSize::Banner), "");
}

TEST_F(AdsFixture, UnityBannerFailureWritesTheMessageRightAfterTheColon) {
    Advertisement::SetSandbox({.fail = {"banner"}});
    UnityBanner banner;
    banner.Initialize("", "4213867", Consent::Default);
    banner.LoadAd(BannerSize::Banner, BannerPosition::Bottom_Center);
    Pump();
    // The full list is compared, so a failed load also must not lead to a showing line.
    EXPECT_EQ(
        Lines(),
        V{"Unity Ads Banner Failed to load with error:Internal error (sandbox: placement 'banner' is set to fail)"});
}

}  // namespace
