/*
 * Checks the adapter table from registration to use: which keys are filled, what a lookup returns
 * for a given type and base class, and when InitializeAd accepts a value. Registration comes
 * first, because lookups and InitializeAd work on the static dictionaryNetworks it fills; clearing
 * the log afterwards drops the registration line so that later log checks start empty. The last
 * two tests stand apart: one covers the log filter set by the asset, the other the search for
 * adapter classes by name, which needs the classes registered but no table.
 */
#include <gtest/gtest.h>

#include "game/ads/adapters/admob/admob_interstitial.h"
#include "game/ads/adapters/logs.h"
#include "game/ads/adapters/validator.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using ads_test::AdsFixture;

namespace {

TEST_F(AdsFixture, RegistrationFillsEveryRowAndLeavesClassesOutsideTheBuildEmpty) {
    bool completed = false;
    EXPECT_TRUE(OrvexAdsData::InitializeAdNetworks([&] { completed = true; }));
    EXPECT_TRUE(completed);
    auto& table = NetworkInitialization::dictionaryNetworks;
    std::vector<int32_t> keys;
    for (auto& [k, v] : table) keys.push_back(k);
    // Keys are grouped in tens by kind: 0 to 3 interstitial, 10 to 12 rewarded, 20 to 22 banner,
    // 30 native. The list is also compared in order, so the table has to iterate by ascending key.
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 2, 3, 10, 11, 12, 20, 21, 22, 30}));
    // A row without an adapter keeps its key and holds null, so code that reads the table has to
    // test the pointer as well as the key.
    for (int32_t empty : {2, 3, 12, 22}) EXPECT_EQ(table[empty], nullptr) << empty;
    EXPECT_NE(dynamic_cast<InterstitialBase*>(table[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<InterstitialBase*>(table[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<RewardedBase*>(table[10].get()), nullptr);
    EXPECT_NE(dynamic_cast<RewardedBase*>(table[11].get()), nullptr);
    EXPECT_NE(dynamic_cast<BannerBase*>(table[20].get()), nullptr);
    EXPECT_NE(dynamic_cast<BannerBase*>(table[21].get()), nullptr);
    EXPECT_NE(dynamic_cast<NativeBase*>(table[30].get()), nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"InitializeAdNetworks Initialized"});
}

TEST_F(AdsFixture, SecondRegistrationIsRefusedAtItsFirstRowAndChangesNothing) {
    ASSERT_TRUE(OrvexAdsData::InitializeAdNetworks());
    k9::Reflectable* first = NetworkInitialization::dictionaryNetworks[0].get();
    log.Clear();
    bool completed = false;
    EXPECT_FALSE(OrvexAdsData::InitializeAdNetworks([&] { completed = true; }));
    EXPECT_FALSE(completed);
    // One error, not one for each of the 11 rows, shows that registration stopped at the first key
    // already present.
    EXPECT_EQ(log.Count(k9::LogLevel::Error), 1);
    EXPECT_FALSE(log.Contains("InitializeAdNetworks Initialized"));
    EXPECT_EQ(NetworkInitialization::dictionaryNetworks[0].get(), first);
}

TEST_F(AdsFixture, AdapterLookupWantsTheRightKind) {
    OrvexAdsData::InitializeAdNetworks();
    using NI = NetworkInitialization;
    EXPECT_NE((NI::GetAdNetwork<InterstitialAdType, InterstitialBase>(InterstitialAdType::Admob)), nullptr);
    EXPECT_EQ((NI::GetAdNetwork<InterstitialAdType, InterstitialBase>(InterstitialAdType(5))), nullptr);  // no such key
    EXPECT_EQ((NI::GetAdNetwork<InterstitialAdType, InterstitialBase>(InterstitialAdType::AudienceNetwork)), nullptr);
    // A rewarded fail-over left at 0 names the AdMob interstitial: no rewarded adapter.
    EXPECT_EQ((NI::GetAdNetwork<RewardedAdType, RewardedBase>(RewardedAdType(0))), nullptr);
}

TEST_F(AdsFixture, InitializeAdListsEachValueOnceAndOnlyWithAnAdapter) {
    OrvexAdsData::InitializeAdNetworks();
    log.Clear();
    using NI = NetworkInitialization;
    // One list runs through the whole case table, so the rows depend on their order: the first
    // admob call adds 0, its repeat is refused because 0 is listed, unity makes it {0, 1}, and
    // native appends its own key, 30.
    std::vector<int32_t> listed;
    struct Case {
        const char* what;
        std::function<bool()> call;
        bool result;
        std::vector<int32_t> after;
        std::vector<std::string> lines;
    };
    // A kind code that does not fit the type is refused and nothing is listed: code 4 leaves the
    // list empty, and a rewarded value passed with bannerID leaves it at {0, 1}.
    std::vector<Case> cases = {
        {"kind code 4",
         [&] { return NI::InitializeAd(InterstitialAdType::Admob, listed, 4, Consent::Default); },
         false,
         {},
         {}},
        {"admob",
         [&] { return NI::InitializeAd(InterstitialAdType::Admob, listed, NI::interstitialID, Consent::Default); },
         true,
         {0},
         {"Admob Interstitial Initialized"}},
        {"admob again",
         [&] { return NI::InitializeAd(InterstitialAdType::Admob, listed, NI::interstitialID, Consent::Default); },
         false,
         {0},
         {}},
        {"audience network",
         [&] {
             return NI::InitializeAd(InterstitialAdType::AudienceNetwork, listed, NI::interstitialID, Consent::Default);
         },
         false,
         {0},
         {}},
        {"unity",
         [&] { return NI::InitializeAd(InterstitialAdType::Unity, listed, NI::interstitialID, Consent::Default); },
         true,
         {0, 1},
         {"Unity Interstitial Initialized"}},
        {"wrong kind code",
         [&] { return NI::InitializeAd(RewardedAdType::Admob, listed, NI::bannerID, Consent::Default); },
         false,
         {0, 1},
         {}},
        {"native writes no line",
         [&] { return NI::InitializeAd(NativeAdType::Admob, listed, NI::nativeID, Consent::Default); },
         true,
         {0, 1, 30},
         {}},
    };
    for (auto& c : cases) {
        log.Clear();
        EXPECT_EQ(c.call(), c.result) << c.what;
        EXPECT_EQ(listed, c.after) << c.what;
        EXPECT_EQ(Lines(), c.lines) << c.what;
    }
}

TEST_F(AdsFixture, LoggerFiltersByTheAssetsLevel) {
    struct Case {
        LogLevel level;
        LogType type;
        int infos, warnings, errors;
    };
    // The numbers are infos, warnings and errors. Errors pass at both levels, warnings and plain
    // logs need Full, and Assert and Exception write nothing even at Full.
    const Case cases[] = {
        {LogLevel::Full, LogType::Error, 0, 0, 1},     {LogLevel::Full, LogType::Warning, 0, 1, 0},
        {LogLevel::Full, LogType::Log, 1, 0, 0},       {LogLevel::Full, LogType::Assert, 0, 0, 0},
        {LogLevel::Full, LogType::Exception, 0, 0, 0}, {LogLevel::None, LogType::Error, 0, 0, 1},
        {LogLevel::None, LogType::Warning, 0, 0, 0},   {LogLevel::None, LogType::Log, 0, 0, 0},
    };
    for (const Case& c : cases) {
        seq->logType = c.level;
        log.Clear();
        Logs::ShowLog("line", c.type);
        EXPECT_EQ(log.Count(k9::LogLevel::Info), c.infos);
        EXPECT_EQ(log.Count(k9::LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(k9::LogLevel::Error), c.errors);
    }
}

TEST(AdValidator, FindsClassesByDottedFullName) {
    RegisterAdapterClasses();
    EXPECT_TRUE(Validator::validateScript("Orvex.Adpater.Admob", "AdmobInterstitial"));
    // The namespace has to match in full, with the spelling the code uses, and the typed form also
    // returns null for a class of another base. A bare class name finds nothing.
    EXPECT_FALSE(Validator::validateScript("Orvex.Adpater", "AdmobInterstitial"));
    EXPECT_NE(Validator::validateScript<InterstitialBase>("Orvex.Adpater.UnityAds", "UnityInterstitial"), nullptr);
    EXPECT_EQ(Validator::validateScript<BannerBase>("Orvex.Adpater.UnityAds", "UnityInterstitial"), nullptr);
    EXPECT_EQ(Validator::validateScript<InterstitialBase>("AdmobInterstitial"), nullptr);
    EXPECT_NE(Validator::validateScript<InterstitialBase>("Orvex.Adpater.Admob.AdmobInterstitial"), nullptr);
}

}  // namespace
