/*
 * Drives the ad controller inside a test scene and checks its log lines, the adapter it picks and
 * the requests that reach the two sandboxed SDKs. A test edits the shared sequence asset seq,
 * makes the controller with MakeController or MakeInitialized, and calls it as a game would. A
 * request picks an entry by scene id, and the network values in that entry serve as keys into the
 * static dictionaryNetworks table: 0 and 1 for interstitials, 10 and 11 for rewarded ads, 20 and
 * 21 for banners. Answers from the SDKs are read only after Pump has let them arrive.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/ads/adapters/admob/admob_banner.h"
#include "game/ads/adapters/admob/admob_interstitial.h"
#include "game/ads/adapters/admob/admob_rewarded.h"
#include "game/ads/adapters/unityads/unity_interstitial.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using ads_test::AdsFixture;
using ads_test::Entry;
using V = std::vector<std::string>;

namespace {

// An interstitial adapter whose readiness the test sets, standing in for a network.
struct FakeInterstitial : InterstitialBase {
    bool ready = false;
    // readinessAsked tells one look at an adapter from two, which shows cannot reveal when nothing
    // is ready.
    int shows = 0, loads = 0, readinessAsked = 0;
    void Initialize(const std::string&, const std::string&, Consent) override {}
    void LoadAd() override { ++loads; }
    void ShowAd() override { ++shows; }
    bool isAdLoaded() override {
        ++readinessAsked;
        return ready;
    }
};

struct MediationFixture : AdsFixture {
    // Puts fakes in the AdMob and Unity Ads interstitial places after initialisation.
    std::pair<FakeInterstitial*, FakeInterstitial*> FakeInterstitials() {
        auto a = std::make_unique<FakeInterstitial>();
        auto u = std::make_unique<FakeInterstitial>();
        // The raw pointers are taken before the moves, because each unique_ptr is empty
        // afterwards. The table then owns the fakes, so the returned pointers are good only while
        // entries 0 and 1 stay in place.
        auto pair = std::make_pair(a.get(), u.get());
        NetworkInitialization::dictionaryNetworks[0] = std::move(a);
        NetworkInitialization::dictionaryNetworks[1] = std::move(u);
        return pair;
    }
};

TEST_F(MediationFixture, AutomaticStartWritesTheFullSequenceInOrder) {
    // This has to be set before the controller exists, since start-up decides whether
    // initialisation runs without a call to Initialize.
    seq->Init = InitializiationType::Auto;
    auto* c = MakeController();
    // The whole list is compared, so the order counts too: consent comes before any network, then
    // interstitial, rewarded and banner, with AdMob ahead of Unity within each kind, and the
    // closing lines come last.
    EXPECT_EQ(Lines(), (V{"Consent Default", "InitializeAdNetworks Initialized", "Admob Interstitial Initialized",
                          "Unity Interstitial Initialized", "Admob Rewarded Initialized", "Unity Rewarded Initialized",
                          "Admob Banner Initialized", "Unity Banner Initialized", "InitializeAds Initialized",
                          "Orvex Initialized"}));
    EXPECT_TRUE(c->IsInitialized());
    // The lists hold table keys in the order of initialisation, so each kind keeps its own range
    // of ten.
    EXPECT_EQ(c->initializedInterstitialAds, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(c->initializedRewardedAds, (std::vector<int32_t>{10, 11}));
    EXPECT_EQ(c->initializedBannerAds, (std::vector<int32_t>{20, 21}));
    EXPECT_TRUE(c->initializedNativeAds.empty());
    EXPECT_EQ(OrvexAdsMediation::Instance.get(), c);
}

TEST_F(MediationFixture, AtLogLevelNoneOnlyErrorsReachTheConsole) {
    seq->Init = InitializiationType::Auto;
    seq->logType = LogLevel::None;
    auto* c = MakeController();
    EXPECT_TRUE(c->IsInitialized());
    EXPECT_TRUE(Lines().empty());
    // Id 7 lies beyond the table, which gives an error to write while the ordinary lines are
    // filtered out.
    c->ShowInterstitialAd(7);
    EXPECT_EQ(Lines(), V{"Scene Id is out of range"});
}

TEST_F(MediationFixture, HiddenAdsWriteOnlyTheHideMessageAndEveryRequestIsSilent) {
    seq->hideAds = true;
    // Automatic start is asked for as well, to show that hideAds wins over it.
    seq->Init = InitializiationType::Auto;
    auto* c = MakeController();
    // The consent line is still written, because consent is applied before hideAds stops the
    // start-up.
    EXPECT_EQ(Lines(), (V{"Consent Default", "Hide Ads are true. So, not initialization Orvex."}));
    log.Clear();
    k9::GameObject* icon = scene->CreateObject("icon");
    c->LoadAds();
    c->ShowInterstitialAd(0);
    c->ShowRewardedAd(0);
    c->ShowBanner(0);
    c->HideBanner();
    c->ShowNativeAd(0, nullptr, nullptr, nullptr, nullptr, nullptr);
    c->HideNativeAd();
    c->ShowIconAd(icon, 0);
    c->HideIconAd(icon);
    EXPECT_TRUE(Lines().empty());
    // HideIconAd switches an icon off even on an uninitialised controller, so an icon that is
    // still active shows that hideAds makes the call return before it touches the object.
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(NetworkInitialization::dictionaryNetworks.empty());
}

TEST_F(MediationFixture, BeforeInitialisationRequestsReportAndHidesStayQuiet) {
    seq->logType = LogLevel::None;  // the error bypasses the filter
    auto* c = MakeController();
    k9::GameObject* icon = scene->CreateObject("icon");
    // Only the calls that ask for an ad are listed. The three hide calls report nothing and are
    // checked separately below.
    std::vector<std::function<void()>> requests = {
        [&] { c->LoadAds(); },
        [&] { c->ShowInterstitialAd(0); },
        [&] { c->ShowRewardedAd(0); },
        [&] { c->ShowBanner(0); },
        [&] { c->ShowNativeAd(0, nullptr, nullptr, nullptr, nullptr, nullptr); },
        [&] { c->ShowIconAd(icon, 0); },
    };
    for (auto& r : requests) {
        // Clearing before each request makes the comparison mean exactly one error per call, not
        // one somewhere in the run.
        log.Clear();
        r();
        EXPECT_EQ(Errors(), V{"Orvex is not Initialize. Call Initialize Method first"});
    }
    log.Clear();
    c->HideBanner();
    c->HideNativeAd();
    c->HideIconAd(icon);
    EXPECT_TRUE(Lines().empty());
    // Hiding an icon needs no adapter, so the object is deactivated although nothing has been
    // initialised.
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(MediationFixture, SceneIdsOutsideTheTableAreRefusedAndLeaveSceneIdAlone) {
    auto* c = MakeInitialized();
    int length = int(seq->sequence.size());
    // An accepted call gives SceneId a known value before the first refusal is compared against
    // it.
    c->ShowBanner(0);
    struct Case {
        int id;
        bool accepted;
    };
    // Valid ids run from 0 to length - 1, so length is the first one refused at the top and -1 the
    // first at the bottom. The accepted case stands before the last refusal, so length + 5 must
    // leave SceneId at length - 1 and not merely at its starting value.
    for (Case k : {Case{length, false}, Case{-1, false}, Case{length - 1, true}, Case{length + 5, false}}) {
        int before = c->SceneId();
        log.Clear();
        c->ShowInterstitialAd(k.id);
        EXPECT_EQ(log.Contains("Scene Id is out of range"), !k.accepted) << k.id;
        EXPECT_EQ(c->SceneId(), k.accepted ? k.id : before) << k.id;
    }
}

// The walk asks the networks of the sequence in order, shows the first ready one and stops there.
// The fail-over is asked only when the sequence has shown nothing, and it too must be ready.
TEST_F(MediationFixture, InterstitialWalkTakesTheFirstReadyNetworkThenTheFailOver) {
    struct Case {
        const char* what;
        std::vector<InterstitialAdType> sequence;
        InterstitialAdType failOver;
        bool admobReady, unityReady;
        int admobShows, unityShows;
    };
    using I = InterstitialAdType;
    // In the wrong-kind row, I(20) is the key of the AdMob banner. The table has an adapter there,
    // so finding an entry is not enough: the walk must also see that it is no interstitial, and
    // then goes on to Unity. The row without adapters ends at the fail-over in the same way.
    const Case cases[] = {
        {"both ready: first in sequence", {I::Admob, I::Unity}, I::Unity, true, true, 1, 0},
        {"first not ready: second", {I::Admob, I::Unity}, I::Admob, false, true, 0, 1},
        {"empty sequence: fail-over only", {}, I::Unity, true, true, 0, 1},
        {"none ready: nothing", {I::Admob}, I::Unity, false, false, 0, 0},
        {"no adapter for a value: passed over", {I::AudienceNetwork, I::OrvexAds}, I::Unity, true, true, 0, 1},
        {"wrong-kind value: passed over", {I(20), I::Unity}, I::Admob, true, true, 0, 1},
    };
    auto* c = MakeInitialized();
    auto [admob, unity] = FakeInterstitials();
    for (const Case& k : cases) {
        // The entry is rewritten after initialisation and takes effect at once, because the walk
        // reads the sequence at each call.
        seq->sequence[0].interstitial = {k.sequence, k.failOver};
        admob->ready = k.admobReady;
        unity->ready = k.unityReady;
        admob->shows = unity->shows = 0;
        c->ShowInterstitialAd(0);
        EXPECT_EQ(admob->shows, k.admobShows) << k.what;
        EXPECT_EQ(unity->shows, k.unityShows) << k.what;
    }
    // A value both in the sequence and the fail-over is asked twice.
    seq->sequence[0].interstitial = {{I::Admob}, I::Admob};
    // Not being ready sends the walk past the sequence to the fail-over: one question from each
    // makes two. The counter is reset first because the cases above have raised it.
    admob->ready = false;
    admob->readinessAsked = 0;
    c->ShowInterstitialAd(0);
    EXPECT_EQ(admob->readinessAsked, 2);
}

TEST_F(MediationFixture, BannerUsesOnlyTheFirstValueAndShowingBannerMarksTheFailOverPath) {
    using B = BannerAdType;
    auto* c = MakeInitialized();
    auto* admob = Adapter<Adpater::Admob::AdmobBanner>(20);
    sdk::admob::MobileAds::SetSandbox({.fail = {"banner"}});  // the first value never loads
    seq->sequence[0].banner.sequence = {B::Admob, B::Unity};
    c->ShowBanner(0);
    Pump();
    // The adapter is remembered when the request is made, so it stays set although its load fails.
    EXPECT_EQ(c->BannerAdNetwork(), admob);
    EXPECT_FALSE(c->ShowingBanner());
    EXPECT_TRUE(sdk::unityads::Advertisement::Screen().empty()) << "the second value is never used";
    EXPECT_TRUE(log.Contains("Admob Banner failed to load with error: "));

    // With an empty sequence the banner comes from the fail-over, which is the one path that sets
    // ShowingBanner.
    seq->sequence[1].banner.sequence = {};
    seq->sequence[1].banner.failOver = B::Unity;
    c->ShowBanner(1);
    Pump();
    EXPECT_TRUE(c->ShowingBanner());
    EXPECT_EQ(c->BannerAdNetwork(), Adapter<BannerBase>(21));
    ASSERT_EQ(sdk::unityads::Advertisement::Screen().size(), 1u);

    // Entry 0 goes through its sequence again, yet the flag set by entry 1 remains. ShowingBanner
    // therefore says that a fail-over banner was once used, not that a banner is on screen now.
    c->ShowBanner(0);
    EXPECT_TRUE(c->ShowingBanner()) << "never cleared";
    c->HideBanner();
    EXPECT_EQ(c->BannerAdNetwork(), admob) << "hiding keeps the adapter";
}

TEST_F(MediationFixture, EverySceneLoadAsksEachInitialisedInterstitialAndRewardedAdapterOnce) {
    auto* c = MakeInitialized();
    Pump();
    // The baselines are taken after Pump, so that loads made during initialisation are not counted
    // as answers to a scene change.
    size_t admobBefore = sdk::admob::Sandbox::Get().Requests().size();
    size_t unityBefore = sdk::unityads::Advertisement::LoadLog().size();
    // Without this the controller would go away with its scene, and nothing would be left to react
    // to the next load.
    k9::DontDestroyOnLoad(c->gameObject());
    for (int load = 1; load <= 2; ++load) {
        engine.NewEmptyScene("Next");
        Pump();
        auto requests = sdk::admob::Sandbox::Get().Requests();
        // Each scene load adds one interstitial and one rewarded request, so the total is 2 above
        // the baseline after the first load and 4 after the second. Banners are not requested
        // again.
        ASSERT_EQ(requests.size(), admobBefore + 2u * size_t(load));
        EXPECT_EQ(requests[requests.size() - 2].format, "interstitial");
        EXPECT_EQ(requests.back().format, "rewarded");
        auto unity = sdk::unityads::Advertisement::LoadLog();
        ASSERT_EQ(unity.size(), unityBefore + 2u * size_t(load));
        EXPECT_EQ(unity[unity.size() - 2], "video");
        EXPECT_EQ(unity.back(), "rewardedVideo");
    }
    EXPECT_TRUE(OrvexAdsMediation::Instance) << "the controller survives scene loads";
}

TEST_F(MediationFixture, SecondInitializeIsRefusedAndSubscribesNothingMore) {
    auto* c = MakeInitialized();
    k9::DontDestroyOnLoad(c->gameObject());
    log.Clear();
    c->Initialize();
    EXPECT_EQ(log.Count(k9::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("Orvex Initialized"));
    Pump();
    size_t before = sdk::unityads::Advertisement::LoadLog().size();
    engine.NewEmptyScene("Next");
    Pump();
    // A second subscription to scene loads would make this before + 4.
    EXPECT_EQ(sdk::unityads::Advertisement::LoadLog().size(), before + 2u) << "one load each, not two";
}

TEST_F(MediationFixture, SecondControllerRemovesItselfWithoutTouchingConsentOrInitialisation) {
    seq->Init = InitializiationType::Auto;
    auto* first = MakeController();
    // The value is changed after the first controller has started, so a second one that applied
    // consent again would show up in the log or in the stored value.
    seq->consent = Consent::Revoked;
    log.Clear();
    k9::GameObject* second = scene->CreateObject("Another");
    second->AddComponent<OrvexAdsMediation>();
    // One step lets the second controller start and its object disappear. Automatic start is still
    // on, so the empty log also shows that it never began to initialise.
    engine.Step(1 / 60.f);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(seq->consent, Consent::Revoked);
    EXPECT_EQ(OrvexAdsMediation::Instance.get(), first);
    EXPECT_EQ(scene->FindAny("Another"), nullptr);
}

TEST_F(MediationFixture, ConsentCallsSetTheStoredValueButReachOnlyAdaptersInitialisedLater) {
    auto* c = MakeController();
    // Consent may be set before initialisation. It is stored in seq, from where Initialize passes
    // it on to the adapters.
    c->RevokeConsent();
    EXPECT_EQ(seq->consent, Consent::Revoked);
    c->Initialize();
    auto* admob = Adapter<Adpater::Admob::AdmobInterstitial>(0);
    EXPECT_EQ(admob->Adconsent, Consent::Revoked);
    c->GrantConsent();
    EXPECT_EQ(seq->consent, Consent::Granted);
    // The adapter keeps the value it was given at initialisation, so a later GrantConsent changes
    // seq and leaves the running adapter at Revoked.
    EXPECT_EQ(admob->Adconsent, Consent::Revoked);
    EXPECT_EQ(Lines().front(), "Consent Revoked");
    EXPECT_TRUE(log.Contains("Consent Granted"));
}

TEST_F(MediationFixture, ConsentReachesEachNetworkInItsOwnForm) {
    struct Case {
        Consent consent;
        bool npa;
        std::vector<std::string> unityValues;
    };
    const Case cases[] = {
        {Consent::Revoked, true, {"false"}}, {Consent::Granted, false, {"true"}}, {Consent::Default, false, {}}};
    for (const Case& k : cases) {
        // The Unity SDK takes consent only with its one start, so each case needs both networks
        // started afresh. Left running, the SDK would keep the choice of the case before.
        ShutdownAds();
        RegisterAdapterClasses();
        sdk::admob::MobileAds::SetSandbox({});
        sdk::unityads::Advertisement::SetSandbox({});
        AdSequence::SetInstance(seq);
        seq->sequence = ads_test::TwoNetworkTable();
        // The native request further down is answered only when the entry it names is enabled.
        seq->sequence[0].nativeAd._enable = true;
        seq->consent = k.consent;
        // The static Instance is cleared before the next controller is made, because a controller
        // that finds another one in place removes itself.
        OrvexAdsMediation::Instance.Reset();
        auto* c = MakeController();
        c->Initialize();
        c->LoadAds();
        c->ShowBanner(0);
        k9::GameObject* frame = scene->CreateObject("frame");
        c->ShowNativeAd(0, frame, nullptr, nullptr, nullptr, nullptr);
        Pump();
        auto requests = sdk::admob::Sandbox::Get().Requests();
        std::set<std::string> formats;
        for (auto& r : requests) {
            formats.insert(r.format);
            // AdMob gets an npa extra of 1 for Revoked alone. Granted and Default both send no
            // extras, so their requests look the same.
            EXPECT_EQ(r.extras.count("npa") == 1 && r.extras.at("npa") == "1", k.npa) << r.format;
            EXPECT_EQ(r.extras.size(), k.npa ? 1u : 0u);
        }
        EXPECT_EQ(formats, (std::set<std::string>{"interstitial", "rewarded", "banner", "native"}));
        std::vector<std::string> values;
        for (auto& m : sdk::unityads::Advertisement::MetaDataLog()) {
            EXPECT_EQ(m.category(), "gdpr");
            values.push_back(m.Values().at("consent"));
        }
        // Unity gets false for Revoked, true for Granted and no metadata at all for Default.
        EXPECT_EQ(values, k.unityValues) << "passed once, with the one SDK start";
        k9::Destroy(c->gameObject());
        engine.Step(1 / 60.f);
    }
}

TEST_F(MediationFixture, NativeRequestForADisabledEntryDoesNothing) {
    auto* c = MakeInitialized();
    // This puts SceneId at 1, so a native request for entry 0 that got past the enable check would
    // be seen changing it.
    c->ShowBanner(1);
    k9::GameObject* frame = scene->CreateObject("frame");
    // The frame starts inactive, so that switching it on would be noticed.
    frame->SetActive(false);
    c->ShowNativeAd(0, frame, nullptr, nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(c->SceneId(), 1);
    EXPECT_EQ(c->NativeAdNetwork(), nullptr);
    EXPECT_FALSE(frame->activeSelf());
}

TEST_F(MediationFixture, RewardedNoticesReachTheControllersSubscribers) {
    auto* c = MakeInitialized();
    int loaded = 0, completed = 0;
    c->OnRewardedAdLoaded.push_back([&] { ++loaded; });
    c->OnRewardedAdCompleted.push_back([&] { ++completed; });
    // Videos of zero length count as watched to the end at once, so the reward does not depend on
    // waiting.
    sdk::admob::MobileAds::SetSandbox({.rewardedSeconds = 0});
    sdk::unityads::Advertisement::SetSandbox({.videoSeconds = 0});
    c->LoadAds();
    Pump();
    EXPECT_EQ(loaded, 2) << "AdMob and Unity Ads each made one available";
    c->ShowRewardedAd(0);
    Pump();
    // Both networks have an ad ready, but one ShowRewardedAd plays one of them. The AdMob line
    // below shows which.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Contains("Admob Rewarded Video giving reward"));
}

}  // namespace
