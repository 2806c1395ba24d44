/*
 * Builds AdMob adapters directly, with no controller, and drives them against the sandbox:
 * Initialize, load, Pump, show, Pump, then a look at the adapter's state, the ads on screen and
 * the log. The outcome of a load or show needs Pump, which drains the SDK event queue on the
 * test's thread, while hiding is checked without one. Sandbox settings are changed before the load
 * they are meant for. The mapping and consent tests call single helpers and load nothing.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/adapters/admob/admob_banner.h"
#include "game/ads/adapters/admob/admob_interstitial.h"
#include "game/ads/adapters/admob/admob_native_ad.h"
#include "game/ads/adapters/admob/admob_rewarded.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using namespace Orvex::Adpater::Admob;
using ads_test::AdsFixture;
using sdk::admob::Sandbox;
using sdk::admob::ScreenKind;

namespace {

// The result is a snapshot of copies: its ids stay usable after a Close, but a caller has to ask
// again to see what changed.
std::vector<sdk::admob::ScreenAd> OnScreen(ScreenKind kind) {
    std::vector<sdk::admob::ScreenAd> out;
    for (auto& a : Sandbox::Get().Screen())
        if (a.kind == kind) out.push_back(a);
    return out;
}

TEST_F(AdsFixture, AdmobInterstitialIsNotReadyFromItsOpeningUntilTheNextLoadAndLoadsAgainAfterClosing) {
    AdmobInterstitial ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000001", "", Consent::Default);
    EXPECT_FALSE(ad.isAdLoaded());
    ad.LoadAd();
    EXPECT_FALSE(ad.isAdLoaded()) << "the load completes on the SDK thread and reaches us a frame later";
    Pump();
    ASSERT_TRUE(ad.isAdLoaded());
    ad.ShowAd();
    Pump();
    // Readiness ends when the ad opens, not when it closes; the interstitial is still on screen at
    // this point.
    EXPECT_FALSE(ad.isAdLoaded());
    auto shown = OnScreen(ScreenKind::Interstitial);
    ASSERT_EQ(shown.size(), 1u);
    Sandbox::Get().Close(shown[0].id);
    Pump();
    EXPECT_TRUE(OnScreen(ScreenKind::Interstitial).empty());
    EXPECT_TRUE(ad.interstitial->IsDestroyed());
    ad.LoadAd();
    Pump();
    EXPECT_TRUE(ad.isAdLoaded()) << "a fresh SDK object serves the next load";
    auto lines = Lines();
    std::vector<std::string> expected = {"Admob Interstitial Ad Loaded", "Admob Interstitial Ad Shown",
                                         "Admob Interstitial Ad Closed", "Admob Interstitial Ad Loaded"};
    EXPECT_EQ(lines, expected);
}

TEST_F(AdsFixture, AdmobInterstitialFailedLoadLeavesItNotReady) {
    sdk::admob::MobileAds::SetSandbox({.fillRate = 0});
    AdmobInterstitial ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000001", "", Consent::Default);
    ad.LoadAd();
    Pump();
    EXPECT_FALSE(ad.isAdLoaded());
    // Showing without a loaded ad has no effect and logs nothing: the failed load's line is still
    // the only one.
    ad.ShowAd();
    Pump();
    EXPECT_TRUE(OnScreen(ScreenKind::Interstitial).empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"Admob Interstitial Ad fail to load"});
}

TEST_F(AdsFixture, AdmobRewardedPaysOnlyWhenWatchedThrough) {
    int completed = 0;
    // The handler list is static and shared by rewarded adapters, and this handler refers to a
    // local, so it must not be called after the test ends.
    RewardedBase::OnAdCompleted.push_back([&] { ++completed; });
    AdmobRewarded ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000002", "", Consent::Default);

    sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 60});
    ad.LoadAd();
    Pump();
    ad.ShowAd();
    Pump();
    auto shown = OnScreen(ScreenKind::Rewarded);
    ASSERT_EQ(shown.size(), 1u);
    // Pump steps the engine by only 3/60 = 0.05 s, so nearly the full 60 seconds should be left;
    // 50 leaves a wide margin.
    EXPECT_GT(shown[0].secondsLeft, 50);
    Sandbox::Get().Close(shown[0].id);  // early
    Pump();
    EXPECT_TRUE(ad.isAdLoaded()) << "closed before the reward: still counted as loaded";
    EXPECT_EQ(completed, 0);

    sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 0});
    ad.LoadAd();
    Pump();
    ad.ShowAd();
    Pump();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ad.isAdLoaded());
    // The ad is still on screen: payment comes when the reward is earned and does not wait for a
    // close.
    ASSERT_EQ(OnScreen(ScreenKind::Rewarded).size(), 1u);
    EXPECT_TRUE(OnScreen(ScreenKind::Rewarded)[0].rewardEarned);
    EXPECT_TRUE(log.Contains("Admob Rewarded Video giving reward"));
    EXPECT_TRUE(log.Contains("Admob Rewarded Video Closed"));
}

TEST_F(AdsFixture, AdmobBannerShowsWhenLoadedAndASecondLoadReplacesTheFirst) {
    AdmobBanner ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000003", "", Consent::Revoked);
    // No show call follows: a banner goes on screen by itself when its load arrives.
    ad.LoadAd(BannerSize::Banner, BannerPosition::Top_Left);
    Pump();
    auto banners = OnScreen(ScreenKind::Banner);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].position, sdk::admob::AdPosition::TopLeft);
    EXPECT_EQ(banners[0].size, sdk::admob::AdSize::Banner);

    ad.LoadAd(BannerSize::SmartBanner, BannerPosition::Bottom_Center);
    Pump();
    banners = OnScreen(ScreenKind::Banner);
    ASSERT_EQ(banners.size(), 1u) << "the earlier view is removed, not left on screen";
    EXPECT_EQ(banners[0].position, sdk::admob::AdPosition::Bottom);
    EXPECT_TRUE(banners[0].size.smart);
    // Hiding takes effect at once, without a Pump. The second call below finds no view, and
    // bannerView is null after it.
    ad.HideAd();
    EXPECT_TRUE(OnScreen(ScreenKind::Banner).empty());
    ad.HideAd();  // nothing left to hide
    EXPECT_EQ(ad.bannerView, nullptr);
    // The Revoked consent given to Initialize has to reach the replacing load's request as well as
    // the first; at throws if npa is absent.
    for (auto& r : Sandbox::Get().Requests()) EXPECT_EQ(r.extras.at("npa"), "1");
}

TEST_F(AdsFixture, AdmobBannerThatFailsWritesTheSdkErrorAndShowsNothing) {
    // The failure is set for banner loads by name. Unlike the interstitial's fixed line, the
    // banner's log line carries the SDK's own message.
    sdk::admob::MobileAds::SetSandbox({.fail = {"banner"}});
    AdmobBanner ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000003", "", Consent::Default);
    ad.LoadAd(BannerSize::Banner, BannerPosition::Bottom_Center);
    Pump();
    EXPECT_TRUE(OnScreen(ScreenKind::Banner).empty());
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0],
              "Admob Banner failed to load with error: Internal error (sandbox: banner loads are set to fail)");
}

TEST_F(AdsFixture, AdmobBannerPositionsAndSizesMap) {
    AdmobBanner ad;
    using P = sdk::admob::AdPosition;
    const std::pair<BannerPosition, P> cases[] = {
        {BannerPosition::Top_Center, P::Top},           {BannerPosition::Top_Right, P::TopRight},
        {BannerPosition::Top_Left, P::TopLeft},         {BannerPosition::Bottom_Center, P::Bottom},
        {BannerPosition::Bottom_Right, P::BottomRight}, {BannerPosition::Bottom_Left, P::BottomLeft},
    };
    for (auto [from, to] : cases) EXPECT_EQ(ad.GetAdPosition(from), to);
    EXPECT_EQ(ad.GetAdSize(BannerSize::Banner), sdk::admob::AdSize::Banner);
    EXPECT_EQ(ad.GetAdSize(BannerSize::SmartBanner), sdk::admob::AdSize::SmartBanner);
}

TEST_F(AdsFixture, AdmobNativeAdFillsAndShowsTheFrameAndHidingDeactivatesIt) {
    k9::GameObject* frame = scene->CreateObject("Frame");
    auto* icon = frame->CreateChild("Icon")->AddComponent<k9::Image>();
    auto* choices = frame->CreateChild("AdChoices")->AddComponent<k9::Image>();
    auto* headline = frame->CreateChild("Headline")->AddComponent<k9::Text>();
    auto* cta = frame->CreateChild("CallToAction")->AddComponent<k9::Text>();
    frame->SetActive(false);

    AdmobNativeAd ad;
    ad.Initialize("ca-app-pub-0000000000000001/0000000004", "", Consent::Default);
    // The second round shows that a frame hidden by HideAd can be filled again by the same
    // adapter, with the same four log lines.
    for (int round = 0; round < 2; ++round) {
        log.Clear();
        ad.LoadAd(frame, icon, choices, headline, cta);
        EXPECT_FALSE(frame->activeSelf());
        Pump();
        EXPECT_TRUE(frame->activeSelf());
        EXPECT_NE(icon->texture, nullptr);
        EXPECT_NE(choices->texture, nullptr);
        EXPECT_EQ(headline->text.rfind("Test Ad:", 0), 0u) << headline->text;
        EXPECT_FALSE(cta->text.empty());
        EXPECT_EQ(Lines(), (std::vector<std::string>{"Loading Admob Native Ad", "Admob Native Ad Loaded",
                                                     "Showing Admob Native Ad", "Admob Native Ad Impression"}));
        ad.HideAd();
        EXPECT_FALSE(frame->activeSelf());
    }
    // HideAd keeps nativeAd, so a click on it is still reported while the frame is hidden.
    ad.nativeAd->PerformClick();
    Pump();
    EXPECT_TRUE(log.Contains("Admob Native Ad clicked"));
}

TEST_F(AdsFixture, AdmobRequestsCarryNpaOnlyWhenConsentIsRevoked) {
    struct Case {
        Consent consent;
        bool request, npa;
    };
    const Case cases[] = {{Consent::Revoked, true, true},
                          {Consent::Granted, true, false},
                          {Consent::Default, true, false},
                          {Consent(7), false, false}};
    AdmobInterstitial ad;
    for (const Case& c : cases) {
        auto r = ad.SetConsent(c.consent);
        // A consent value the adapter does not know, such as 7, gives an empty optional instead of
        // a request, so callers have to test it before use.
        ASSERT_EQ(r.has_value(), c.request);
        if (r) {
            // The count is tested first because at throws on a missing key.
            EXPECT_EQ(r->Extras().count("npa") == 1 && r->Extras().at("npa") == "1", c.npa);
        }
    }
}

}  // namespace
