/*
 * Drives the mission selection panel inside a whole menu world and checks which level buttons
 * open, where the marker stands, what a choice writes, and what the tiles and the objective box
 * show. Tests that need progress write it to the in-memory store first and then build
 * MenuWorld(2), because the panel works out its buttons from what is stored. They call the panel's
 * methods directly or feed pointer input, and step frames where the result comes from an update.
 * The chosen level lives in a static that outlasts a world, so the fixture sets it back to 0.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/level/general.h"
#include "game/level/saved_keys.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

using k9::Prefs;

struct MissionSelectionTest : ::testing::Test {
    // The store has to be open before a MenuWorld exists. The worlds are locals of the test
    // bodies, so they are gone again before the destructor closes it.
    MissionSelectionTest() {
        Prefs::OpenInMemory();
        Prefs::SetInt("FirstTime", 1);
        game::General::CurrentLevel = 0;
    }
    ~MissionSelectionTest() override { Prefs::Close(); }

    static bool Clickable(const k9::Ref<k9::GameObject>& b) { return b->GetComponent<k9::Button>()->interactable; }
    // Tiles are read by child position: child 2 is the lock and child 0 the marker. Reordering a
    // tile's children breaks these helpers without a compile error.
    static bool Locked(const k9::Ref<k9::GameObject>& b) { return b->GetChild(2)->activeSelf(); }
    static bool Marked(const k9::Ref<k9::GameObject>& b) { return b->GetChild(0)->activeSelf(); }
    // Together with Marked on one button, a count of 1 proves that the marker moved rather than
    // being added a second time.
    static int MarkedCount(const game::frontend::MissionSelection& ms) {
        int n = 0;
        for (auto& b : ms.Buttons) n += Marked(b);
        return n;
    }
};

TEST_F(MissionSelectionTest, ButtonsOpenUpToTheStoredLevelAndTheMarkerStandsOnIt) {
    struct Case {
        int stored;
        int open;  // highest clickable button, and where the marker stands
    };
    // The first level, one in the middle, the last of the fifteen, and a stored 20 that has to
    // behave as 14.
    for (Case c : {Case{0, 0}, Case{5, 5}, Case{14, 14}, Case{20, 14}}) {
        // Written before this round's world is built, so each case starts a fresh panel from its
        // own value.
        Prefs::SetInt("UnlockedLevels", c.stored);
        MenuWorld w(2);
        w.Step();
        auto& ms = w.missions();
        ASSERT_EQ(ms.Buttons.size(), 15u);
        for (int i = 0; i < 15; ++i) {
            // With 5 stored, buttons 0 to 5 take presses and 6 to 14 show the lock.
            const bool open = i <= c.open;
            EXPECT_EQ(Clickable(ms.Buttons[size_t(i)]), open) << "stored " << c.stored << " button " << i;
            EXPECT_EQ(Locked(ms.Buttons[size_t(i)]), !open) << "stored " << c.stored << " button " << i;
        }
        EXPECT_TRUE(Marked(ms.Buttons[size_t(c.open)]));
        EXPECT_EQ(MarkedCount(ms), 1);
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), c.open) << "a value past the last button is cut in the store too";
    }
}

TEST_F(MissionSelectionTest, ChoosingALevelOpensTheGarageAndBackRestoresTheMarker) {
    Prefs::SetInt("UnlockedLevels", 5);
    MenuWorld w(2);
    w.Step();
    auto& ms = w.missions();
    // The panels and the marker change inside this call, so the checks below need no frame in
    // between.
    ms.LevelSelected(2);
    EXPECT_EQ(game::General::CurrentLevel, 2);
    EXPECT_TRUE(w.PanelShown(game::kGaragePanelName));
    EXPECT_FALSE(w.PanelShown(game::kMissionSelectionPanelName));
    EXPECT_EQ(game::frontend::EnableRespectivePanel::menuPanelNum, 3);
    EXPECT_TRUE(Marked(ms.Buttons[2]));
    EXPECT_FALSE(Marked(ms.Buttons[5]));

    w.garage().Back();
    // After this frame the marker is back on 5, the stored progress, and not on 2, the level just
    // chosen.
    w.Step();
    EXPECT_TRUE(w.PanelShown(game::kMissionSelectionPanelName));
    EXPECT_TRUE(Marked(ms.Buttons[5]));
    EXPECT_EQ(MarkedCount(ms), 1);
    EXPECT_EQ(game::General::CurrentLevel, 2) << "only a level button writes the level";
}

TEST_F(MissionSelectionTest, PointerReachesOnlyUnlockedButtons) {
    Prefs::SetInt("UnlockedLevels", 1);
    MenuWorld w(2);
    w.Step();
    auto& ms = w.missions();
    // Press and release get a frame each, so the input system sees the button go down and come up
    // as two separate changes.
    auto click = [&](int level) {
        k9::Vec2 at = ms.Buttons[size_t(level)]->GetComponent<k9::RectTransform>()->GetScreenRect().center();
        k9::InputFeed::MoveMouseTo(at);
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
        w.Step();
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
        w.Step();
    };
    // The locked level goes first, because a press that works leaves this panel.
    click(6);
    EXPECT_TRUE(w.PanelShown(game::kMissionSelectionPanelName)) << "a locked level takes no press";
    click(1);
    EXPECT_TRUE(w.PanelShown(game::kGaragePanelName));
    EXPECT_EQ(game::General::CurrentLevel, 1);
}

TEST_F(MissionSelectionTest, TilesShowTheBestStarsAndTheBoxTheObjectiveUnderThePointer) {
    Prefs::SetInt("UnlockedLevels", 3);
    game::keys::RecordStars(0, 3);
    game::keys::RecordStars(1, 2);
    MenuWorld w(2);
    w.Step();
    auto& ms = w.missions();
    auto lit = [&](int level) {
        int n = 0;
        // A star counts as lit by its alpha, not by being active, so a dimmed star may stay in the
        // tile.
        for (auto& star : ms.stars[size_t(level)]) n += star->color.a > 0.9f;
        return n;
    };
    EXPECT_EQ(lit(0), 3);
    EXPECT_EQ(lit(1), 2);
    EXPECT_EQ(lit(2), 0);
    // Levels count from 0 and titles from 1: a stored 3 gives objective 3, headed "MISSION 4".
    EXPECT_EQ(ms.shownObjective(), 3) << "the next mission's objective, before any choice";
    EXPECT_NE(ms.objectiveTitle->text.find("MISSION 4"), std::string::npos);
    EXPECT_EQ(ms.objectiveText->text, ms.objectives[3]);

    auto hover = [&](int level) {
        k9::InputFeed::MoveMouseTo(
            ms.Buttons[size_t(level)]->GetComponent<k9::RectTransform>()->GetScreenRect().center());
        w.Step(2);
    };
    hover(1);
    EXPECT_EQ(ms.shownObjective(), 1);
    EXPECT_EQ(ms.objectiveText->text, ms.objectives[1]);
    EXPECT_TRUE(w.PanelShown(game::kMissionSelectionPanelName)) << "looking chooses nothing";
    // Level 9 lies past the stored 3, yet the box still follows the pointer there and says that
    // the level is locked.
    hover(9);
    EXPECT_EQ(ms.shownObjective(), 9);
    EXPECT_NE(ms.objectiveText->text.find("Locked"), std::string::npos) << ms.objectiveText->text;
    // A point near the screen's corner, away from the tiles.
    k9::InputFeed::MoveMouseTo({2, 2});
    w.Step(2);
    EXPECT_EQ(ms.shownObjective(), 3) << "back to the next mission when the pointer leaves";
}

TEST_F(MissionSelectionTest, BackKeyReturnsToTheMainMenuWhichShowsItsBannerAgain) {
    MenuWorld w(2);
    // Drops the calls made while the world opened, so the exact list below holds just what the
    // back key caused, with the hide before the show.
    w.ads().calls.clear();
    w.PressBack();
    EXPECT_TRUE(w.PanelShown(game::kMainMenuPanelName));
    EXPECT_FALSE(w.PanelShown(game::kMissionSelectionPanelName));
    EXPECT_EQ(w.ads().calls, (std::vector<std::string>{"HideBanner()", "ShowBanner(0)"}));
    EXPECT_EQ(game::frontend::EnableRespectivePanel::menuPanelNum, 1);
}

}  // namespace
}  // namespace k9test
