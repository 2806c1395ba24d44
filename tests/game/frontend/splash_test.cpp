/*
 * Runs the splash scene on simulated time and checks when the privacy notice opens, when the
 * loading text takes its place and when the menu scene follows. Each SplashRun is one launch with
 * an engine of its own, while the StoreDir outlives the runs so that saved values carry over. A
 * relaunch means destroying the run, calling store.Relaunch() and then building the next run.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "game/frontend/splash.h"
#include "game/scenes/splash_scene.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

using k9::Prefs;

// The splash as the game starts it, with the menu and a stand-in gameplay scene in the build list.
struct SplashRun {
    k9::Engine engine;
    SplashRun() {
        // Input and menuPanelNum are static, so without these resets a value left by an earlier
        // run would leak into this launch.
        k9::Input::Reset();
        engine.synchronousLoads = true;
        game::frontend::EnableRespectivePanel::menuPanelNum = 0;  // as at application start
        RegisterTestScenes();
        engine.StartScene(game::kSplashSceneName);
    }
    ~SplashRun() { k9::SceneManager::ClearBuildList(); }
    std::string Scene() const { return engine.activeScene()->name(); }
    // Looks in the active scene on each call, so it can be used only until the menu takes over.
    // The same holds for notice().
    game::frontend::Splash& splash() const {
        return *engine.activeScene()->FindAny("Splash")->GetComponent<game::frontend::Splash>();
    }
    k9::Animator& notice() const { return *splash().privacyPanel->GetComponent<k9::Animator>(); }
};

TEST(Splash, FirstLaunchOffersTheNoticeOnceAndLaterLaunchesGoStraightOn) {
    StoreDir store;
    {
        SplashRun run;
        EXPECT_EQ(Prefs::GetInt("PrivacyPolicy"), 1) << "written before the player answers";
        // The two checks bracket the opening: the notice is still closed at 0.05 s and open by
        // 0.15 s.
        run.engine.Advance(0.05f);
        EXPECT_FALSE(run.notice().GetBool("enablePanel"));
        run.engine.Advance(0.1f);
        EXPECT_TRUE(run.notice().GetBool("enablePanel"));
        EXPECT_FALSE(run.splash().LoadingText->activeSelf());

        // Nothing moves on until the notice is closed.
        run.engine.Advance(5);
        EXPECT_EQ(run.Scene(), game::kSplashSceneName);
        run.splash().Close();
        EXPECT_TRUE(run.notice().GetBool("disablePanel"));
        EXPECT_TRUE(run.splash().LoadingText->activeSelf());
        // The wait counts from Close(), not from launch: the splash is still up 1.95 s later and
        // the menu is there by 2.05 s.
        run.engine.Advance(1.95f);
        EXPECT_EQ(run.Scene(), game::kSplashSceneName);
        run.engine.Advance(0.1f);
        ASSERT_EQ(run.Scene(), game::kMenuSceneName);
        run.engine.Step(1 / 60.f);

        k9::GameObject* panel = run.engine.activeScene()->FindAny(game::kMainMenuPanelName);
        EXPECT_TRUE(panel->activeSelf());
        auto* menu = panel->GetComponent<game::frontend::Main_Menu>();
        // These values are the first-run defaults, so they must have been written by the time the
        // menu shows them.
        EXPECT_FLOAT_EQ(menu->soundB->fillAmount(), 0.4f);
        EXPECT_FLOAT_EQ(menu->musicB->fillAmount(), 0.4f);
        EXPECT_EQ(Prefs::GetInt("gunPrice_04"), 11500);
    }
    store.Relaunch();
    {
        SplashRun run;
        EXPECT_FALSE(run.splash().privacyPanel->activeSelf());
        EXPECT_TRUE(run.splash().LoadingText->activeSelf());
        // With no notice to close, the same two-second wait starts at launch.
        run.engine.Advance(1.95f);
        EXPECT_EQ(run.Scene(), game::kSplashSceneName);
        EXPECT_FALSE(run.notice().GetBool("enablePanel"));
        run.engine.Advance(0.1f);
        EXPECT_EQ(run.Scene(), game::kMenuSceneName);
    }
}

// The key is written as the splash starts, so a run that ends without Close() still counts as
// having shown the notice.
TEST(Splash, ALaunchThatEndsWithTheNoticeUpDoesNotShowItAgain) {
    StoreDir store;
    {
        SplashRun run;
        run.engine.Advance(0.2f);
        EXPECT_TRUE(run.notice().GetBool("enablePanel"));
    }
    store.Relaunch();
    SplashRun run;
    run.engine.Advance(0.2f);
    EXPECT_FALSE(run.notice().GetBool("enablePanel"));
    EXPECT_TRUE(run.splash().LoadingText->activeSelf());
}

}  // namespace
}  // namespace k9test
