/*
 * Runs the main menu inside the full menu scene and checks first-run values, sound levels, the
 * back key, panel routing, ad rewards and links. The fixture opens an in-memory store, and a test
 * that needs a returning player writes its keys before it creates MenuWorld, because the scene
 * reads them while opening. Tests then call panel methods directly and step frames where the
 * effect comes from an update. Results are read back from the store, the panels, the audio state
 * and the recorded ad requests.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/config/ad_sequence.h"
#include "game/ads/config/url_opener.h"
#include "game/ads/mediation/orvex_ads_mediation.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/menu_common.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

using game::frontend::EnableRespectivePanel;
using k9::Prefs;

// MenuWorld opens no store itself, so one must be open before the test body runs. A world local to
// the body is destroyed before this destructor closes the store.
struct MainMenuTest : ::testing::Test {
    MainMenuTest() { Prefs::OpenInMemory(); }
    ~MainMenuTest() override { Prefs::Close(); }
};

// The store starts empty and the MenuWorld constructor already runs one frame, so the values can
// be checked without another step.
TEST_F(MainMenuTest, FirstStartWritesTheFirstRunValuesAndFillsTheBars) {
    MenuWorld w;
    EXPECT_EQ(Prefs::GetInt("FirstTime"), 1);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Music"), 0.4f);
    const std::pair<const char*, int> prices[] = {{"bmxPrice_01", 9500}, {"bmxPrice_02", 15000},
                                                  {"gunPrice_01", 6000}, {"gunPrice_02", 8500},
                                                  {"gunPrice_03", 9000}, {"gunPrice_04", 11500}};
    for (auto [key, value] : prices) EXPECT_EQ(Prefs::GetInt(key), value) << key;
    // These keys stay absent after a first start, and the coin counter must still show 0 with no
    // TotalScore stored.
    for (const char* unset : {"TotalScore", "SelectedCharacter", "SelectedGun"})
        EXPECT_FALSE(Prefs::HasKey(unset)) << unset;

    EXPECT_FLOAT_EQ(w.menu().soundB->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(w.menu().musicB->fillAmount(), 0.4f);
    EXPECT_EQ(w.menu().TotalEarning->text, "0");
}

// A store that cannot be written (here a data folder under a regular file)
// shows the notice beside every coin counter; a working one does not.
TEST_F(MainMenuTest, TheSaveNoticeShowsWhileProgressCannotBeSaved) {
    // The process id keeps test runs going on at the same time out of each other's folder, and the
    // removal below clears what an earlier run with the same id may have left.
    const auto dir = std::filesystem::temp_directory_path() / ("k9_notice_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The writable pass has to come first: the second puts a regular file into the folder and then
    // asks for a store beneath it, which no file system can create.
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "unwritable");
        if (!writable) std::ofstream(dir / "file") << "x";
        Prefs::Open(writable ? dir / "store" : dir / "file" / "store");
        MenuWorld w;
        w.Step(2);
        // The notice is a child of the object that holds the coin text, so it is searched for from
        // the text's parent.
        k9::GameObject* coins = w.menu().TotalEarning->gameObject()->parent();
        ASSERT_NE(coins, nullptr);
        k9::GameObject* notice = coins->FindChild(game::frontend::kSaveNoticeName);
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->activeInHierarchy(), !writable);
        Prefs::Close();
    }
    std::filesystem::remove_all(dir);
}

TEST_F(MainMenuTest, LaterStartKeepsWhatThePlayerChanged) {
    // A stored 1 marks the first run as done. The missing gun price checked below shows that the
    // defaults were not written again over the player's values.
    Prefs::SetInt("FirstTime", 1);
    Prefs::SetFloat("Volume", 0.0f);
    Prefs::SetFloat("Music", 0.8f);
    Prefs::SetInt("UnlockedLevels", 6);
    Prefs::SetInt("TotalScore", 1234);
    MenuWorld w;
    w.Step();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 6);
    EXPECT_FALSE(Prefs::HasKey("gunPrice_01"));
    EXPECT_FLOAT_EQ(w.menu().musicB->fillAmount(), 0.8f);
    EXPECT_EQ(w.menu().TotalEarning->text, "1234");
}

// One press moves a level by 0.2, so 0.4 reaches 1.0 in three presses and 0.0 does so in five. The
// cases with one press too many, such as six down from 1.0, must stay on the bound.
TEST_F(MainMenuTest, LevelStepsReachTheBoundsExactly) {
    struct Case {
        float start;
        int presses;
        bool up;
        float expected;
    };
    const Case cases[] = {{0.4f, 3, true, 1.0f},  {0.0f, 5, true, 1.0f},  {1.0f, 1, true, 1.0f},
                          {0.0f, 1, false, 0.0f}, {1.0f, 6, false, 0.0f}, {0.4f, 1, false, 0.2f}};
    for (const Case& c : cases) {
        Prefs::SetInt("FirstTime", 1);
        Prefs::SetFloat("Volume", c.start);
        Prefs::SetFloat("Music", c.start);
        MenuWorld w;
        auto& m = w.menu();
        for (int i = 0; i < c.presses; ++i) {
            // Stopping the sound before each press makes isPlaying tell about this press and not
            // the one before.
            w.SilenceClick();
            c.up ? m.IncSound() : m.DecSound();
            c.up ? m.IncMusic() : m.DecMusic();
            EXPECT_TRUE(w.Click().isPlaying()) << "a press at a bound still clicks";
        }
        // Exact, not near: the clamp makes the top 1.0 and the bottom 0.0.
        EXPECT_EQ(m.soundB->fillAmount(), c.expected) << c.start << " x" << c.presses;
        EXPECT_EQ(m.musicB->fillAmount(), c.expected) << c.start << " x" << c.presses;
    }
}

TEST_F(MainMenuTest, LevelsAreAppliedAndStoredEveryFrame) {
    MenuWorld w;
    auto& m = w.menu();
    // From the first-run 0.4, sound goes up to 0.6 and music down to 0.2. The step after the
    // presses carries both to the listener, the music source and the store.
    m.IncSound();
    m.DecMusic();
    w.Step();
    EXPECT_FLOAT_EQ(k9::AudioListener::volume(), 0.6f);
    EXPECT_FLOAT_EQ(w.Find("Music")->GetComponent<k9::AudioSource>()->volume(), 0.2f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.6f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Music"), 0.2f);

    // Written every frame, not only on a change: a stray write is overwritten next frame.
    Prefs::SetFloat("Volume", 0.9f);
    w.Step();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.6f);
}

TEST_F(MainMenuTest, BackKeyClosesSettingsOrTogglesTheQuitDialog) {
    MenuWorld w;
    auto& m = w.menu();
    auto shown = [](const k9::Ref<k9::GameObject>& go) { return go->activeSelf(); };

    // PressBack sends a press and a release in separate frames, so the second call counts as a new
    // press and closes the dialog that the first one opened.
    w.PressBack();
    EXPECT_TRUE(shown(m.quitPanel));
    w.PressBack();
    EXPECT_FALSE(shown(m.quitPanel));

    m.Settings();
    w.PressBack();
    EXPECT_FALSE(shown(m.settingsPanel));
    EXPECT_FALSE(shown(m.quitPanel)) << "closing settings does not open the quit dialog";

    m.Exit();
    m.Quit_No();
    EXPECT_FALSE(shown(m.quitPanel));
    EXPECT_TRUE(w.PanelShown(game::kMainMenuPanelName));
    EXPECT_FALSE(w.engine.quitRequested());
    m.Exit();
    m.Quit_Yes();
    w.Step();
    EXPECT_TRUE(w.engine.quitRequested());
}

// Numbers 0, 1 and 4 all lead to the main menu and leave 1 behind, while 2 and 3 open their own
// panel and keep their number. Checking all four panels for each number proves that exactly one is
// shown.
TEST_F(MainMenuTest, RouterOpensThePanelTheNumberNames) {
    struct Case {
        int number;
        const char* panel;
        int numberAfterOpening;
    };
    const Case cases[] = {{0, game::kMainMenuPanelName, 1},
                          {1, game::kMainMenuPanelName, 1},
                          {2, game::kMissionSelectionPanelName, 2},
                          {3, game::kGaragePanelName, 3},
                          {4, game::kMainMenuPanelName, 1}};
    const char* all[] = {game::kMainMenuPanelName, game::kMissionSelectionPanelName, game::kGaragePanelName,
                         game::kGunsPanelName};
    for (const Case& c : cases) {
        // Set before the world is built, because opening the menu is what must bring the clock
        // back to 1.
        k9::Time::timeScale = 0;  // a level left with the clock stopped
        MenuWorld w(c.number);
        for (const char* p : all) EXPECT_EQ(w.PanelShown(p), std::string(p) == c.panel) << c.number << " " << p;
        EXPECT_EQ(EnableRespectivePanel::menuPanelNum, c.numberAfterOpening) << c.number;
        EXPECT_EQ(k9::Time::timeScale, 1.0f);
    }
}

TEST_F(MainMenuTest, PlayOpensMissionSelectionWithItsAdsFirst) {
    MenuWorld w;
    // Opening the menu already requests a banner. The list is cleared after this check so that the
    // next comparison holds just the requests made by Play, in their order.
    EXPECT_EQ(w.ads().calls, std::vector<std::string>{"ShowBanner(0)"});
    w.ads().calls.clear();
    w.menu().Play();
    EXPECT_EQ(w.ads().calls, (std::vector<std::string>{"HideBanner()", "ShowBanner(0)", "ShowInterstitialAd(0)"}));
    EXPECT_TRUE(w.PanelShown(game::kMissionSelectionPanelName));
    EXPECT_FALSE(w.PanelShown(game::kMainMenuPanelName));
    // Mission selection is now in front, and the menu component is off, so it must not answer the
    // back key with its quit dialog as well.
    EXPECT_FALSE(w.menu().enabled());
    EXPECT_EQ(EnableRespectivePanel::menuPanelNum, 2);

    // The back key now belongs to mission selection.
    w.PressBack();
    EXPECT_TRUE(w.PanelShown(game::kMainMenuPanelName));
    EXPECT_FALSE(w.menu().quitPanel->activeSelf());
}

// A reward is worth 250 coins and counts only while the main menu is open. Opening the menu twice
// before the first reward would show a doubled subscription as 500 instead of 250.
TEST_F(MainMenuTest, OneWatchedAdGrantsCoinsOnce) {
    auto seq = std::make_shared<Orvex::AdSequence>();
    seq->Init = Orvex::InitializiationType::OnDemad;
    Orvex::AdSequence::SetInstance(seq);
    {
        MenuWorld w;
        k9::GameObject* adsObject = w.engine.persistentScene().CreateObject("OrvexAdsMediation");
        auto* controller = adsObject->AddComponent<Orvex::OrvexAdsMediation>();
        // The controller came after the menu opened: the next opening subscribes.
        w.menu().Play();
        w.missions().Back();
        w.menu().Play();
        w.missions().Back();
        auto complete = [&] {
            // Iterates over a copy, so a callback that adds or removes a subscription while
            // running cannot invalidate the loop.
            auto list = controller->OnRewardedAdCompleted;
            for (auto& fn : list) fn();
        };
        complete();
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 250);
        complete();
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 500);

        w.menu().Play();  // closed: no grant while another panel is shown
        complete();
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 500);
        w.missions().Back();
        w.menu().ShowRewardedAdForCoins();  // uninitialised controller: nothing, no crash

        // The controller lives in the persistent scene and outlasts the menu. Its list must be
        // empty after the change of scene, or a later reward would call into a menu that is gone.
        k9::SceneManager::LoadScene(game::kGameplaySceneName);
        w.Step(2);
        complete();
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 500);
        EXPECT_TRUE(controller->OnRewardedAdCompleted.empty());
    }
    // Comes after the inner block, so the world is already destroyed when the shared ad sequence
    // is reset.
    Orvex::AdSequence::ResetInstance();
}

TEST_F(MainMenuTest, LinksOpenOnlyWebAddresses) {
    std::vector<std::string> opened;
    // Records addresses instead of opening them. Of the three links, the http and https ones must
    // arrive in the order pressed, while the file one must be missing here and show up in the log.
    Orvex::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
    k9::Assets::SetOverride(game::frontend::kLinksAssetName,
                            R"({"developerPage": "https://dev.example/k9", "privacyPolicy": "file:///etc/passwd",
                                "storePage": "http://store.example/k9"})");
    game::frontend::FrontEndLinks::Reload();
    {
        k9::LogCapture log;
        MenuWorld w;
        w.menu().More();
        w.menu().Privacy();
        w.menu().RateUs();
        EXPECT_EQ(opened, (std::vector<std::string>{"https://dev.example/k9", "http://store.example/k9"}));
        EXPECT_TRUE(log.Contains("file:///etc/passwd"));
    }
    Orvex::SetUrlOpener({});
    // The override is dropped before the reload, so the links read next come from the regular
    // asset and later tests do not see these.
    k9::Assets::ClearOverrides();
    game::frontend::FrontEndLinks::Reload();
}

}  // namespace
}  // namespace k9test
