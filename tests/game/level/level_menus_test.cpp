/*
 * Presses the level's menu buttons by calling the UI script directly, then checks the clock, the
 * audio, the ad requests and which scene ends up active. The level tests build a GameplayFixture,
 * bring the level to a known state and step frames so that timers and scene loads can run.
 * Time::timeScale, AudioListener and Prefs are global, so results are read straight from them.
 * Where ad requests are compared, the call list is cleared after the set-up, leaving just the
 * presses under test. The remaining tests cover the loading bar, the start options and the drawn
 * colour of the OK button.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "game/level/loading_roller.h"
#include "game/scenes/build_list.h"
#include "game/scenes/prefabs_ui.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;
using k9test::GameplayFixture;
using k9test::GameplayOptions;

namespace {

AudioSource* Music() { return GameObject::Find("Music")->GetComponent<AudioSource>(); }

// One object is enough for this scene, since the tests look only at the active scene's name.
// AMissingMenuSceneIsAnErrorAndTheLevelRunsOn does without this call to get a failing load.
void RegisterMenu() {
    SceneManager::Register("Menu", [](Scene& s, LoadContext&) { s.CreateObject("Main_Menu"); });
}

}  // namespace

TEST(LevelMenus, PauseAndResumeStopAndRestartEverythingWithOneInterstitial) {
    GameplayFixture f({.withAds = true});
    game::UIScript& ui = f.ui();
    f.StartPlay();
    // Level set-up already asks for a banner, so those calls are dropped before the comparison at
    // the end.
    f.ads().calls.clear();

    ui.Btn_Paused();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(Music()->enabled());
    EXPECT_TRUE(f.Shown(ui.dia_pause));
    const double pausedAt = ui.time;
    f.Advance(1);
    EXPECT_EQ(ui.time, pausedAt);

    ui.Btn_Resume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(Music()->enabled());
    EXPECT_FALSE(f.Shown(ui.dia_pause));
    // The whole list is compared, so a second interstitial or a stray banner call from either
    // press fails too.
    EXPECT_EQ(f.ads().calls, (std::vector<std::string>{"ShowInterstitialAd(1)"}));
}

TEST(LevelMenus, RestartFromPauseReplaysTheLevelWithoutASecondInterstitial) {
    GameplayFixture f({.level = 7, .withAds = true});
    f.StartPlay();
    f.ui().Btn_Paused();
    f.ads().calls.clear();
    // The Ref turns false once the old script is destroyed, which shows that the scene was really
    // replaced. It is also why later lines call f.ui() again instead of keeping a plain reference.
    const Ref<game::UIScript> first = &f.ui();

    f.ui().Btn_Restart();
    EXPECT_TRUE(f.Shown(f.ui().loadingScreenBG));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    f.Step(6);
    EXPECT_FALSE(first) << "the old scene is gone";
    ASSERT_TRUE(game::UIScript::instance);
    // One event comes from the fixture's own build and one from the replay.
    EXPECT_EQ(f.Events("LevelStart"), 2);
    EXPECT_EQ(f.LastEventLevel("LevelStart"), 7);
    EXPECT_FALSE(f.Shown(f.ui().loadingScreenBG)) << "the new scene hides its own loading screen";
    // The new scene's set-up asks for its banner; no interstitial came from the restart.
    EXPECT_EQ(f.ads().Count("ShowInterstitialAd(1)"), 0);
}

TEST(LevelMenus, RestartBuildsTheSceneOnTheLoaderThread) {
    GameplayFixture f({.level = 12});
    // Loading now runs on a worker thread, so the number of frames until the swap depends on the
    // machine. The loop below waits for the old script to die, with a limit of 20 seconds of wall
    // clock.
    f.engine.synchronousLoads = false;
    const Ref<game::UIScript> first = &f.ui();
    f.ui().Btn_Restart();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (first && std::chrono::steady_clock::now() < deadline) {
        f.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(first);
    f.Step();
    EXPECT_EQ(f.Events("LevelStart"), 2);
    EXPECT_EQ(f.LastEventLevel("LevelStart"), 12);
    EXPECT_TRUE(f.ui().levels[12]->activeSelf());
    EXPECT_TRUE(f.Shown(f.ui().objective));
}

TEST(LevelMenus, RestartFromTheFailureDialogRestartsClockAndSound) {
    GameplayFixture f({.withAds = true});
    f.StartPlay();
    f.ui().FailFunction();
    f.Advance(2.1f);
    // This guards the premise: if the clock were still running, the check for 1 after the restart
    // would prove nothing.
    ASSERT_EQ(Time::timeScale, 0.0f);
    f.ads().calls.clear();
    f.ui().Btn_Restart();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    // Unlike a restart out of the pause dialog, this one does ask for an interstitial.
    EXPECT_EQ(f.ads().calls, (std::vector<std::string>{"ShowInterstitialAd(1)"}));
}

TEST(LevelMenus, ButtonsToTheMenuWriteThePanelAndAskForTheirAds) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop press each button on a fresh fixture's script.
        void (game::UIScript::*press)();
        int panel;
        float clockAfter;  // with the clock stopped before the press
        bool audioPaused;  // with the audio paused before the press
        std::vector<std::string> ads;
    };
    // Each row starts from the same failure dialog, with the clock at 0 and the audio paused. A
    // clockAfter of 1 therefore means that the press itself restarted the clock, and 0 that it
    // left it alone.
    const std::vector<Case> cases = {
        {"Btn_Next", &game::UIScript::Btn_Next, 2, 1, false, {"ShowInterstitialAd(1)"}},
        {"BtnLevels", &game::UIScript::BtnLevels, 2, 0, false, {"ShowInterstitialAd(1)"}},
        {"Btn_MainMenu", &game::UIScript::Btn_MainMenu, 1, 1, false, {"HideBanner()", "ShowInterstitialAd(1)"}},
        {"VehicleSelection", &game::UIScript::VehicleSelection, 3, 0, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GameplayFixture f({.level = 9, .withAds = true});
        RegisterMenu();
        f.StartPlay();
        f.ui().FailFunction();
        f.Advance(2.1f);  // clock stopped, audio paused
        f.ads().calls.clear();

        (f.ui().*k.press)();
        EXPECT_EQ(game::menupanel::Number(), k.panel);
        EXPECT_EQ(Time::timeScale, k.clockAfter);
        EXPECT_EQ(AudioListener::pause(), k.audioPaused);
        EXPECT_TRUE(f.Shown(f.ui().loadingScreenBG));
        EXPECT_EQ(f.ads().calls, k.ads);

        // The load goes on even with the clock stopped; the level index is left alone.
        f.Step(6);
        EXPECT_EQ(f.Active()->name(), "Menu");
        EXPECT_EQ(game::General::CurrentLevel, 9);
    }
}

TEST(LevelMenus, AMissingMenuSceneIsAnErrorAndTheLevelRunsOn) {
    LogCapture log;
    GameplayFixture f;
    f.ui().BtnLevels();
    f.Step(5);
    // A failed load must leave the running scene and its UI script in place, and the logged error
    // must name the scene.
    EXPECT_EQ(f.Active()->name(), "GamePlay");
    EXPECT_TRUE(log.Contains("Menu"));
    EXPECT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(game::UIScript::instance);
}

TEST(LevelMenus, AHeldLoadIsActivatedOnlyOnceItsReadingHasFinished) {
    // Both flags are shared with the loader thread, hence atomic. They are declared before the
    // fixture so that they are destroyed after it, because the loader lambda holds references to
    // them.
    std::atomic<bool> release{false};
    std::atomic<bool> reading{false};
    GameplayFixture f;
    f.engine.synchronousLoads = false;
    SceneManager::Register("Menu", [&](Scene& s, LoadContext& ctx) {
        ctx.ReportProgress(0.5f);
        reading = true;
        while (!release) std::this_thread::yield();
        s.CreateObject("Main_Menu");
    });
    f.ui().BtnLevels();
    while (!reading) f.Step();
    // The worker is now waiting with its progress at 0.5, so these 30 frames give a too early
    // activation the chance to show itself.
    f.Step(30);
    EXPECT_EQ(f.Active()->name(), "GamePlay") << "stopped below 0.9: never activated";
    release = true;
    // The worker finishes in its own time; give it seconds of wall clock, not a frame count.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (f.Active()->name() != "Menu" && std::chrono::steady_clock::now() < deadline) {
        f.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(f.Active()->name(), "Menu");
}

TEST(LevelMenus, LoadTheLevelOpensABuildIndexAtOnce) {
    GameplayFixture f;
    RegisterMenu();
    // IndexOf needs the scene to be registered already, so RegisterMenu comes first.
    f.ui().LoadTheLevel(SceneManager::IndexOf("Menu"));
    EXPECT_TRUE(f.Shown(f.ui().loadingScreenBG));
    f.Step(2);
    EXPECT_EQ(f.Active()->name(), "Menu");
}

// The expected fill is game time over loadingTime, capped at 1. At speed 1, 60 frames make 1 s and
// 1 / 2 = 0.5, while 200 frames would give 1.67 and stay at 1. A loadingTime of 0 has to fill the
// bar in a single frame.
TEST(LoadingBar, FillsOverLoadingTimeOfGameTimeAndStaysFull) {
    struct Case {
        float loadingTime;
        float timeScale;
        int frames;
        float fill;
    };
    // 60 frames of 1/60 s; a stopped clock leaves the bar empty.
    for (Case k :
         {Case{2, 1, 60, 0.5f}, Case{2, 1, 120, 1}, Case{2, 1, 200, 1}, Case{0, 1, 1, 1}, Case{2, 0, 120, 0}}) {
        SCOPED_TRACE(::testing::Message()
                     << k.loadingTime << " s, speed " << k.timeScale << ", " << k.frames << " frames");
        Engine engine;
        Scene& s = engine.NewEmptyScene();
        GameObject* screen = s.CreateObject("Loading");
        auto* bar = screen->CreateChild("Bar")->AddComponent<Image>();
        // A leftover fill shows that the roller resets the bar: with the clock stopped the result
        // must be 0, not 0.7.
        bar->SetFillAmount(0.7f);
        auto* roller = screen->AddComponent<game::LoadingRoller>();
        roller->pBar = bar;
        roller->loadingTime = k.loadingTime;
        Time::timeScale = k.timeScale;
        engine.StepFrames(k.frames, 1.0f / 60.0f);
        EXPECT_NEAR(bar->fillAmount(), k.fill, 1e-4f);
        EXPECT_EQ(roller->flag, k.fill == 1.0f);
    }
}

TEST(StartOptions, WriteTheSelectionAsTheMenuWould) {
    Prefs::OpenInMemory();
    // The old value of 3 makes the later 0 meaningful: a gun of -1 is written as 0, not skipped.
    Prefs::SetInt("SelectedGun", 3);
    game::ApplyStartOptions({.level = 11, .character = 2, .gun = -1});
    EXPECT_EQ(game::General::CurrentLevel, 11);
    EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 2);
    EXPECT_EQ(Prefs::GetInt("SelectedGun"), 0);
    game::ApplyStartOptions({});
    EXPECT_EQ(game::General::CurrentLevel, 11) << "no --level: nothing is written";
    Prefs::Close();
}

// What the player sees of a button: its face as drawn this frame.
Color DrawnFace(const GameObject* button) {
    // The face is matched by its object, whichever canvas it is on. A button that is not drawn
    // fails the test here, and the clear colour only gives the caller something to compare.
    for (const UiCanvasDraw& canvas : CollectUiDrawList())
        for (const UiDrawItem& item : canvas.items)
            if (item.object == button && item.isButton) return item.color;
    ADD_FAILURE() << "button face not drawn";
    return Color::Clear();
}

TEST(ObjectiveOk, LooksGreyWhileTheObjectiveTypesAndGreenOnceItCanBePressed) {
    GameplayFixture f;
    // The objective is still typing right after set-up, which gives the disabled state without
    // further steps.
    ASSERT_FALSE(f.ui().btn_okay->GetComponent<Button>()->interactable);
    EXPECT_EQ(DrawnFace(f.ui().btn_okay.get()), game::prefabs::kDisabledButton);
    f.FinishTyping();
    EXPECT_EQ(DrawnFace(f.ui().btn_okay.get()), game::prefabs::Palette2D::kGoButton);
}
