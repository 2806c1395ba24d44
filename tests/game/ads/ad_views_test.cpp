/*
 * Puts the ad views into a scene and checks what the player would see, with the opened links, the
 * sandbox screen and the log as evidence. A view is set up on an inactive object and then
 * activated, so its table index and the shared AdSequence are filled in before it goes active.
 * Loads reach the views through Pump. The later tests press the ad test scene's buttons by name
 * and match the overlay's drawings, keyed by network and ad id, with the ads the sandbox has on
 * screen.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/ads/config/url_opener.h"
#include "game/ads/views/ad_test_scene.h"
#include "game/ads/views/icon_ad.h"
#include "game/ads/views/native_ad.h"
#include "game/ads/views/orvex_ads.h"
#include "game/ads/views/test_ad_overlay.h"
#include "game/ads/views/test_panel.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using ads_test::AdsFixture;

namespace {

// Entry 0 gets a house icon and entry 1 stays without one, so tests choose by index. The opener
// records links in a member through this, which is why the destructor has to unset it before
// opened is gone.
struct ViewsFixture : AdsFixture {
    std::vector<std::string> opened;
    ViewsFixture() {
        seq->_icon = k9::Texture2D::Solid({1, 0, 0, 1}, "icon");
        seq->_url = "https://k9patrol.dev/more-games";
        seq->sequence[0].iconAd = {true, {140, 90}};
        SetUrlOpener([this](const std::string& u) { opened.push_back(u); });
    }
    ~ViewsFixture() override { SetUrlOpener(nullptr); }

    // The test-ad screen over everything, and ads loading with a long rewarded video.
    TestAdOverlay* LoadWithOverlay(OrvexAdsMediation* c) {
        auto* overlayObject = c->gameObject()->CreateChild("Test Ads");
        overlayObject->AddComponent<k9::Canvas>()->sortingOrder = 1000;
        auto* overlay = overlayObject->AddComponent<TestAdOverlay>();
        // The length is set before the ads load. Pump moves the engine by only 3/60 = 0.05 s, so a
        // 30-second video is still unfinished, and its reward unpaid, when a test looks at it.
        sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 30});
        c->LoadAds();
        return overlay;
    }

    k9::GameObject* MakeIcon(int index, bool active = true) {
        k9::GameObject* go = scene->CreateObject("IconAd");
        // Kept inactive until SequenceIndex is set, so that IconAd first goes active with its
        // index in place. The green tint and the 10 by 10 size are values the tests can tell from
        // the entry's picture and its 140 by 90.
        go->SetActive(false);
        auto* img = go->AddComponent<k9::Image>();
        img->color = {0, 1, 0, 1};
        go->AddComponent<k9::RectTransform>()->sizeDelta = {10, 10};
        go->AddComponent<IconAd>()->SequenceIndex = index;
        go->SetActive(active);
        return go;
    }
};

TEST_F(ViewsFixture, IconAdShowsTheHousePictureAtTheEntrysSizeAndOpensTheLinkOncePerClick) {
    MakeInitialized();
    k9::GameObject* icon = MakeIcon(0);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->GetComponent<k9::Image>()->texture, seq->_icon);
    EXPECT_EQ(icon->GetComponent<k9::RectTransform>()->sizeDelta, k9::Vec2(140, 90));
    auto* button = icon->GetComponent<k9::Button>();
    ASSERT_NE(button, nullptr);
    icon->SetActive(false);
    icon->SetActive(true);  // shown twice: still one opener
    engine.Step(1 / 60.f);
    button->Click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://k9patrol.dev/more-games"});
}

TEST_F(ViewsFixture, IconAdHidesItselfWhenTheEntryOrThePictureIsMissing) {
    MakeInitialized();
    EXPECT_FALSE(MakeIcon(1)->activeSelf()) << "entry 1 has the icon ad off";
    // Entry 0 has its icon ad on, so here the missing picture is the one reason left to hide.
    seq->_icon = nullptr;
    EXPECT_FALSE(MakeIcon(0)->activeSelf());
}

TEST_F(ViewsFixture, IconAdKeepsItsAuthoredLookWhenAdsAreHidden) {
    seq->hideAds = true;
    MakeInitialized();
    k9::GameObject* icon = MakeIcon(0);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_EQ(icon->GetComponent<k9::Image>()->texture, nullptr);
    EXPECT_EQ(icon->GetComponent<k9::Image>()->color, (k9::Color{0, 1, 0, 1}));
    EXPECT_EQ(icon->GetComponent<k9::Button>(), nullptr);
    icon->SetActive(false);
    icon->SetActive(true);
    EXPECT_TRUE(icon->activeSelf());
}

struct NativeFrame {
    k9::GameObject* holder;
    k9::GameObject* frame;
    k9::Text* headline;
};

// The holder comes back inactive with its fields filled, and the caller activates it when ready.
// The view sits on the holder and not on the frame, so hiding the frame leaves the view itself
// active and able to show it once the ad arrives.
NativeFrame MakeNative(k9::Scene& scene, int index) {
    NativeFrame f;
    f.holder = scene.CreateObject("NativeAd");
    f.holder->SetActive(false);
    f.frame = f.holder->CreateChild("Frame");
    auto* view = f.holder->AddComponent<NativeAd>();
    view->SequenceID = index;
    view->RegisterObject = f.frame;
    view->adIcon = f.frame->CreateChild("Icon")->AddComponent<k9::Image>();
    view->adChoices = f.frame->CreateChild("AdChoices")->AddComponent<k9::Image>();
    view->adHeadline = f.headline = f.frame->CreateChild("Headline")->AddComponent<k9::Text>();
    view->adCallToAction = f.frame->CreateChild("CallToAction")->AddComponent<k9::Text>();
    return f;
}

TEST_F(ViewsFixture, NativeAdFrameAppearsFilledAfterTheAdArrivesAndGoesWhenDisabled) {
    seq->sequence[0].nativeAd._enable = true;
    MakeInitialized();
    NativeFrame f = MakeNative(*scene, 0);
    f.holder->SetActive(true);
    EXPECT_FALSE(f.frame->activeSelf()) << "hidden until filled";
    Pump();
    EXPECT_TRUE(f.frame->activeSelf());
    EXPECT_FALSE(f.headline->text.empty());
    f.holder->SetActive(false);
    EXPECT_FALSE(f.frame->activeSelf());
}

TEST_F(ViewsFixture, NativeAdFrameStaysHiddenWhenTheEntryHasNoNativeAd) {
    MakeInitialized();
    NativeFrame f = MakeNative(*scene, 1);
    f.holder->SetActive(true);
    Pump();
    EXPECT_FALSE(f.frame->activeSelf());
}

TEST_F(ViewsFixture, OrvexAdsStartsTheLayerOnDemandAndLoads) {
    auto* c = MakeController();
    scene->CreateObject("Starter")->AddComponent<OrvexAds>();
    EXPECT_FALSE(c->IsInitialized());
    // The check above shows that adding the component does not yet start the controller; that
    // happens in the rounds Pump runs.
    Pump();
    EXPECT_TRUE(c->IsInitialized());
    // Both table entries list AdMob for both kinds, yet two entries times two kinds give 2
    // requests and not 4, as a kind's entries share one adapter. Unity Ads loads would not appear
    // in this list.
    EXPECT_EQ(sdk::admob::Sandbox::Get().Requests().size(), 2u) << "one interstitial and one rewarded load";
}

TEST_F(ViewsFixture, TestPanelShowsTheRewardedButtonWhileARewardedAdIsAvailable) {
    auto* c = MakeInitialized();
    k9::GameObject* panel = scene->CreateObject("Test");
    auto* test = panel->AddComponent<Orvex::Test>();
    test->rewardedButton = scene->CreateObject("Rewarded");
    test->iconAd = scene->CreateObject("Icon");
    test->nativeAd = scene->CreateObject("Native");
    engine.Step(1 / 60.f);
    EXPECT_FALSE(test->rewardedButton->activeSelf());
    EXPECT_FALSE(test->iconAd->activeSelf());
    // With a zero-length video the reward is earned without anyone closing the ad, so the Pump
    // after ShowRewardedAds is enough to deliver it.
    sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 0});
    c->LoadAds();
    Pump();
    EXPECT_TRUE(test->rewardedButton->activeSelf());
    seq->logType = LogLevel::None;  // the reward line prints at every level
    log.Clear();
    test->ShowRewardedAds();
    Pump();
    EXPECT_FALSE(test->rewardedButton->activeSelf());
    EXPECT_EQ(Lines(), std::vector<std::string>{"<color=green>Rewarded Completed Give Reward to user</color>"});
}

k9::Button* ButtonNamed(k9::Scene& scene, const std::string& name) {
    // FindAny also returns inactive objects, which the checks on hidden icons below rely on. A
    // missing object and one without a Button both give null, which press reports by name.
    k9::GameObject* go = scene.FindAny(name);
    return go ? go->GetComponent<k9::Button>() : nullptr;
}

TEST_F(ViewsFixture, AdTestSceneButtonsDriveTheController) {
    seq->Init = InitializiationType::OnDemad;
    seq->sequence[0].nativeAd._enable = true;
    sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 0});
    auto built = std::make_unique<k9::Scene>("AdTest");
    BuildAdTestScene(*built);
    k9::Scene& s = engine.StartScene(std::move(built));
    engine.Step(1 / 60.f);
    auto& ads = OrvexAdsMediation::Instance;
    ASSERT_TRUE(ads);
    // The Pump after each click lets the loads and events it caused arrive, so the line after a
    // press can check the outcome. A failed ASSERT leaves only this lambda, and the test goes on
    // with its next step.
    auto press = [&](const char* name) {
        k9::Button* b = ButtonNamed(s, name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->Click()) << name;
        Pump();
    };
    press("RevokeConsent");
    EXPECT_EQ(seq->consent, Consent::Revoked);
    press("GrantConsent");
    EXPECT_EQ(seq->consent, Consent::Granted);
    press("Initialize");
    EXPECT_TRUE(ads->IsInitialized());
    press("LoadAds");
    ASSERT_TRUE(s.FindAny("ShowRewarded")->activeSelf()) << "a rewarded ad became available";
    press("ShowInterstitial");
    EXPECT_EQ(sdk::admob::Sandbox::Get().Screen().size(), 1u);
    sdk::admob::Sandbox::Get().Close(sdk::admob::Sandbox::Get().Screen()[0].id);
    Pump();
    press("ShowRewarded");
    EXPECT_TRUE(log.Contains("Rewarded Completed Give Reward to user"));
    press("ShowBanner");
    EXPECT_NE(ads->BannerAdNetwork(), nullptr);
    bool bannerUp = false;
    // The rewarded ad has paid but was not closed, so the banner is not alone on screen and is
    // searched for by kind, not by count.
    for (auto& a : sdk::admob::Sandbox::Get().Screen()) bannerUp |= a.kind == sdk::admob::ScreenKind::Banner;
    EXPECT_TRUE(bannerUp);
    press("HideBanner");
    for (auto& a : sdk::admob::Sandbox::Get().Screen()) EXPECT_NE(a.kind, sdk::admob::ScreenKind::Banner);
    press("ShowIconAd");
    EXPECT_TRUE(s.FindAny("IconAd")->activeSelf());
    press("HideIconAd");
    EXPECT_FALSE(s.FindAny("IconAd")->activeSelf());
    press("ShowNativeAd");
    EXPECT_TRUE(s.FindAny("Frame")->activeSelf());
    press("HideNativeAd");
    EXPECT_FALSE(s.FindAny("NativeAd")->activeSelf());
    press("Sequence1");
    EXPECT_EQ(s.FindAny("Test")->GetComponent<Orvex::Test>()->SequenceID, 1);
    auto* logText = s.FindAny("Log")->GetComponentInChildren<k9::Text>(true);
    ASSERT_NE(logText, nullptr);
    // The line looked for was written by the HideNativeAd press, one press before the last.
    EXPECT_NE(logText->text.find("Hiding Admob Native Ad"), std::string::npos) << "the log is on screen";
}

TEST_F(ViewsFixture, OverlayDrawsEachShownAdAsAMarkedTestAdWithItsClose) {
    auto* c = MakeInitialized();
    TestAdOverlay* overlay = LoadWithOverlay(c);
    // The loads have not been pumped yet; the Pump after this call delivers them, so the rewarded
    // ad is ready by the time it is asked for.
    c->ShowBanner(0);
    Pump();
    c->ShowRewardedAd(0);
    Pump();
    ASSERT_EQ(overlay->DrawnCount(), 2u);
    k9::GameObject* rewarded = nullptr;
    for (auto& a : sdk::admob::Sandbox::Get().Screen())
        if (a.kind == sdk::admob::ScreenKind::Rewarded) rewarded = overlay->Drawn("admob:" + std::to_string(a.id));
    ASSERT_NE(rewarded, nullptr);
    auto texts = rewarded->GetComponentsInChildren<k9::Text>();
    bool marked = false, countdown = false;
    for (auto* t : texts) {
        marked |= t->text == "TEST AD";
        countdown |= t->text.rfind("Reward in ", 0) == 0;
    }
    EXPECT_TRUE(marked);
    EXPECT_TRUE(countdown);
    rewarded->FindChild("Close")->GetComponent<k9::Button>()->Click();
    Pump();
    EXPECT_EQ(overlay->DrawnCount(), 1u) << "the banner strip stays";
    EXPECT_TRUE(log.Contains("Admob Rewarded Video Closed"));
    EXPECT_FALSE(log.Contains("giving reward"));
}

TEST_F(ViewsFixture, ABannerThatArrivesDuringAFullScreenAdStaysUnderIt) {
    auto* c = MakeInitialized();
    TestAdOverlay* overlay = LoadWithOverlay(c);
    Pump();
    c->ShowRewardedAd(0);
    Pump();
    c->ShowBanner(0);  // a banner request that lands while the video plays
    Pump();
    ASSERT_EQ(overlay->DrawnCount(), 2u);
    k9::GameObject *video = nullptr, *banner = nullptr;
    // The conditional picks the variable to assign: a rewarded ad goes to video, and whatever else
    // is on screen to banner. With two drawn ads asserted above, each should be set once.
    for (auto& a : sdk::admob::Sandbox::Get().Screen())
        (a.kind == sdk::admob::ScreenKind::Rewarded ? video : banner) = overlay->Drawn("admob:" + std::to_string(a.id));
    ASSERT_TRUE(video && banner);
    // Nothing under a full-screen ad is reachable, the banner strip included; its own close button is.
    for (k9::GameObject* target : {banner, video->FindChild("Close")}) {
        const k9::Vec2 at = target->GetComponent<k9::RectTransform>()->GetScreenRect().center();
        // Both taps have to end inside video, even the one aimed at the banner's center: the
        // banner was asked for later, so drawing order alone could put it on top.
        k9::GameObject* hit = k9::UISystem::HitTest(at);
        EXPECT_TRUE(hit && hit->IsChildOf(video))
            << target->name << ": a tap there reaches " << (hit ? hit->name : "nothing");
    }
}

}  // namespace
