/*
 * Checks the ad configuration: the integers used in the asset, the identifiers looked up by them,
 * how AdSequence is read or refused, its validators and which links may be opened. Tests on
 * AdsFixture work on the sequence and scene it provides and change them in place, while the plain
 * ones build their own data. The AdSequence instance, the asset root and the URL opener are shared
 * by the whole program. Tests that load an asset therefore reset the instance first, and those
 * that replace the root or the opener put it back.
 */
#include <gtest/gtest.h>

#include <regex>

#include "game/ads/config/ad_assets.h"
#include "game/ads/config/url_opener.h"
#include "tests/game/ads/ads_fixture.h"

using namespace Orvex;
using ads_test::AdsFixture;

namespace {

// Expected strings come from the sequence in use, not from literals, so the test holds whatever
// identifiers it carries.
TEST_F(AdsFixture, IdentifiersAreLookedUpByTheValuesInteger) {
    auto& ids = seq->adIds;
    struct Case {
        int32_t value;
        std::string id, appId;
    };
    // The Unity values 1, 11 and 21 have an application id and no ad id; Admob and AudienceNetwork
    // are the other way round. 3 and 5 have neither and must give empty strings, not an error.
    const Case cases[] = {
        {0, ids.admobIds.Interstitial, ""},
        {1, "", ids.unityAdsIds.AppId},
        {2, ids.audienceNetworkIds.Interstitial, ""},
        {3, "", ""},
        {10, ids.admobIds.RewardedVideo, ""},
        {11, "", ids.unityAdsIds.AppId},
        {12, ids.audienceNetworkIds.RewardedVideo, ""},
        {20, ids.admobIds.Banner, ""},
        {21, "", ids.unityAdsIds.AppId},
        {22, ids.audienceNetworkIds.Banner, ""},
        {30, ids.admobIds.Native, ""},
        {5, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrvexAdsData::IdOf(c.value), c.id) << c.value;
        EXPECT_EQ(OrvexAdsData::AppIdOf(c.value), c.appId) << c.value;
    }
    // The templates take any of the four enumerations.
    EXPECT_EQ(OrvexAdsData::getId(InterstitialAdType::Unity), "");
    // The same lookup through an enumeration: this value is 11, listed in the table above.
    EXPECT_EQ(OrvexAdsData::getAppId(RewardedAdType::Unity), ids.unityAdsIds.AppId);
    EXPECT_EQ(OrvexAdsData::getAppId(BannerAdType::Admob), "");
    EXPECT_EQ(OrvexAdsData::getId(NativeAdType::Admob), ids.admobIds.Native);
}

// Only the shape of the built-in identifiers is checked, not the numbers themselves.
TEST(AdConfig, DefaultIdentifiersHaveTheNetworksForms) {
    OrvexAdsData::AdIds ids;
    std::regex admob(R"(ca-app-pub-\d{16}/\d{10})");
    for (auto& id : {ids.admobIds.Interstitial, ids.admobIds.Banner, ids.admobIds.RewardedVideo, ids.admobIds.Native}) {
        // 11 characters of prefix, 16 digits, a slash and 10 digits make 38.
        EXPECT_EQ(id.size(), 38u);
        EXPECT_TRUE(std::regex_match(id, admob)) << id;
    }
    // The first group captures the part before the underscore, which is compared across the three
    // identifiers.
    std::regex audience(R"((\d{16})_\d{16})");
    std::smatch m;
    std::string app;
    for (auto& id :
         {ids.audienceNetworkIds.Interstitial, ids.audienceNetworkIds.Banner, ids.audienceNetworkIds.RewardedVideo}) {
        ASSERT_TRUE(std::regex_match(id, m, audience)) << id;
        // Taken from the first identifier, so that one matches itself and the later two are held
        // to it.
        if (app.empty()) app = m[1];
        EXPECT_EQ(m[1], app) << "the three share the application number";
    }
    EXPECT_TRUE(std::regex_match(ids.unityAdsIds.AppId, std::regex(R"(\d{7})")));
    EXPECT_EQ(ids.unityAdsIds.InterstitialPlacementID, "video");
    EXPECT_EQ(ids.unityAdsIds.BannerPlacementID, "banner");
    EXPECT_EQ(ids.unityAdsIds.RewardedPlacementID, "rewardedVideo");
}

// Assets may store these integers, so renumbering an enumeration would silently change what an
// existing file means.
TEST(AdConfig, EnumerationIntegersAreTheAssetFormat) {
    EXPECT_EQ(int(InterstitialAdType::OrvexAds), 3);
    EXPECT_EQ(int(RewardedAdType::AudienceNetwork), 12);
    EXPECT_EQ(int(BannerAdType::Unity), 21);
    EXPECT_EQ(int(NativeAdType::Admob), 30);
    EXPECT_EQ(int(NetworkType::SceneName::MidScene3), 10);
    EXPECT_EQ(int(Consent::Default), 2);
    EXPECT_EQ(int(BannerPosition::Bottom_Left), 5);
    EXPECT_EQ(int(BannerSize::SmartBanner), 1);
    EXPECT_EQ(int(LogLevel::Full), 1);
    EXPECT_EQ(int(InitializiationType::OnDemad), 1);
    // Nothing has been read into this one, so it shows the value a file without a consent field
    // starts from.
    AdSequence fresh;
    EXPECT_EQ(fresh.consent, Consent::Default);
}

TEST_F(AdsFixture, ShippedAssetHasMenuAndGameplayEntriesWithUnityAdsAsFailOver) {
    // Drops any instance already held, so that Instance() below has to load the shipped asset.
    AdSequence::ResetInstance();
    auto oldRoot = k9::Assets::Root();
    k9::Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets");
    RegisterAdAssets();
    AdSequence* shipped = AdSequence::Instance();
    // Put back before the first ASSERT, which would leave the test at once and keep the changed
    // root for later tests.
    k9::Assets::SetRoot(oldRoot);
    ASSERT_NE(shipped, nullptr) << ::testing::PrintToString(Errors());
    // Guards the reads of entries 0 and 1 that follow.
    ASSERT_GE(shipped->sequence.size(), 2u);
    const SceneSequence& menu = shipped->sequence[0];
    for (const SceneSequence& e : {shipped->sequence[0], shipped->sequence[1]}) {
        ASSERT_FALSE(e.interstitial.sequence.empty());
        EXPECT_EQ(e.interstitial.sequence[0], InterstitialAdType::Admob);
        EXPECT_EQ(e.interstitial.failOver, InterstitialAdType::Unity);
        EXPECT_EQ(e.rewarded.failOver, RewardedAdType::Unity);
        EXPECT_EQ(e.banner.failOver, BannerAdType::Unity);
    }
    // Native and icon ads are only required of the first entry, the menu.
    EXPECT_TRUE(menu.nativeAd._enable);
    EXPECT_TRUE(menu.iconAd._enable);
    ASSERT_NE(shipped->_icon, nullptr);
    EXPECT_GT(shipped->_icon->width(), 0);
    EXPECT_TRUE(IsWebUrl(shipped->_url));
    EXPECT_TRUE(shipped->validateIconAd());
    // Unity is the failOver checked above, and that alone is enough for this to hold.
    EXPECT_TRUE(shipped->validateSequence(InterstitialAdType::Unity));
}

TEST_F(AdsFixture, MissingOrMalformedAssetIsReportedOnceAndLeavesTheGameWithoutAds) {
    const char* cases[] = {
        "{ not json",
        R"({"hideAds": false})",                                         // no table
        R"({"sequence": [{"interstitial": {"sequence": ["Mopub"]}}]})",  // unknown network
        R"({"sequence": [{"banner": {"bannerPosition": true}}]})",       // wrong type
    };
    RegisterAdAssets();
    for (const char* text : cases) {
        // Each case needs a new load attempt, and the log is cleared below so that errors are
        // counted per case.
        AdSequence::ResetInstance();
        k9::Assets::SetOverride(AdSequence::databaseName, text);
        log.Clear();
        EXPECT_EQ(CreateMediationObject(*scene), nullptr) << text;
        // Asks a second time after the failed creation. The count of one error below covers both
        // calls, so the failure must not be reported again.
        EXPECT_EQ(AdSequence::Instance(), nullptr);
        EXPECT_EQ(log.Count(k9::LogLevel::Error), 1) << text << ::testing::PrintToString(Errors());
        EXPECT_FALSE(OrvexAdsMediation::Instance);
    }
    engine.StepFrames(2);  // the game runs on
}

// Bad integers are dropped one by one and the rest of the file is kept, unlike an unknown network
// name, which refuses the whole asset.
TEST(AdConfig, IntegersThatNameNoValueAreWarnedAboutAndSkipped) {
    k9::LogCapture log;
    std::string error;
    // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits, so it has to be
    // checked at full width to earn its warning.
    auto seq = AdSequence::FromJson(nlohmann::json::parse(R"({"consent": 99, "platform": 4294967296, "sequence": [
        {"sceneName": 3, "interstitial": {"sequence": [99, 0, -1, 3], "failOver": 7}, "banner": {"bannerPosition": 6}}]})"),
                                    &error);
    ASSERT_TRUE(seq) << error;
    EXPECT_EQ(seq->consent, Consent::Default);
    ASSERT_EQ(seq->sequence.size(), 1u);
    // Of 99, 0, -1 and 3 only 0 and 3 name a value, and they keep their order.
    EXPECT_EQ(seq->sequence[0].interstitial.sequence,
              (std::vector<InterstitialAdType>{InterstitialAdType::Admob, InterstitialAdType::OrvexAds}));
    // Compared with a fresh entry, so the test does not depend on which position is the default.
    EXPECT_EQ(seq->sequence[0].banner.bannerPosition, SceneSequence{}.banner.bannerPosition);
    // One each for consent, platform, the list values 99 and -1, failOver 7 and bannerPosition 6.
    EXPECT_EQ(log.Count(k9::LogLevel::Warning), 6) << ::testing::PrintToString(log.Texts());
    EXPECT_TRUE(log.Contains("consent")) << ::testing::PrintToString(log.Texts());
}

TEST_F(AdsFixture, ValidateSequenceFindsAValueListedOnlyAsAFailOver) {
    // Unity appears only as the failOver of the second entry, whose list is empty, so neither the
    // first entry nor the lists are enough to find it.
    seq->sequence = {ads_test::Entry({InterstitialAdType::Admob}, InterstitialAdType::Admob),
                     ads_test::Entry({}, InterstitialAdType::Unity)};
    EXPECT_TRUE(seq->validateSequence(InterstitialAdType::Unity));
    EXPECT_TRUE(seq->validateSequence(InterstitialAdType::Admob));
    EXPECT_FALSE(seq->validateSequence(InterstitialAdType::AudienceNetwork));
    // Only interstitial settings are looked at.
    seq->sequence[0].rewarded.failOver = RewardedAdType(2);
    // Would turn true if the rewarded failOver, now holding the integer 2, were compared by number
    // alone.
    EXPECT_FALSE(seq->validateSequence(InterstitialAdType::AudienceNetwork));
}

TEST_F(AdsFixture, IconAdValidationReadsTheFirstEntryOnly) {
    seq->sequence.clear();
    // An empty table gives false; there is no first entry to read.
    EXPECT_FALSE(seq->validateIconAd());
    seq->sequence = ads_test::TwoNetworkTable();
    // Switched on in the second entry alone, which must not count.
    seq->sequence[1].iconAd._enable = true;
    EXPECT_FALSE(seq->validateIconAd());
    seq->sequence[0].iconAd._enable = true;
    EXPECT_TRUE(seq->validateIconAd());
}

TEST_F(AdsFixture, NetworkValidationSeesOnlyAdapterClassesOfTheBuild) {
    EXPECT_TRUE(seq->ValidateAdmob());
    EXPECT_TRUE(seq->ValidateUnityAds());
    EXPECT_FALSE(seq->ValidateAudienceNetwork());
    EXPECT_FALSE(seq->ValidateOrvex());
}

TEST(AdLinks, OnlyWebLinksLeaveTheGame) {
    std::vector<std::string> opened;
    // Records links instead of opening them. It refers to the local vector, so it must be removed
    // before the test ends.
    SetUrlOpener([&](const std::string& u) { opened.push_back(u); });
    k9::LogCapture log;
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case. A scheme with no host after it, any other
    // scheme, an empty string and a space inside the address are all refused.
    const Case cases[] = {
        {"https://k9patrol.dev/more-games", true},
        {"HTTP://example.org", true},
        {"http://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"", false},
        {"https://exa mple.org", false},
    };
    for (const Case& c : cases) {
        opened.clear();
        AdSequence::OpenUrl(c.url);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    opened.clear();
    // The documentation link goes through the same opener, so it is recorded like the others.
    AdSequence::GoToDoc();
    EXPECT_EQ(opened, std::vector<std::string>{AdSequence::docUrl});
    SetUrlOpener(nullptr);
}

// The new object has to hang under the given parent, not at the root of the scene.
TEST_F(AdsFixture, CreateInterstitialPutsTheHouseTemplateUnderTheParent) {
    k9::GameObject* parent = scene->CreateObject("Parent");
    k9::GameObject* made = seq->CreateInterstitial(parent);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), parent);
}

}  // namespace
