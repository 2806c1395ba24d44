/*
 * Checks how a level ends: a report of success or failure, a wait of two seconds of game time,
 * then a dialog along with its event and, for a win, the reward, the unlock and the stars. Tests
 * call SuccessFunction or FailFunction and advance to just before and then onto the expected
 * moment, so that both an early and a late dialog are caught. The fixture's options seed the saved
 * values, and results are read back from Prefs. The first report decides the outcome, and later
 * ones are ignored.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/text.h"
#include "game/level/saved_keys.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;
using k9test::GameplayFixture;
using k9test::GameplayOptions;

namespace {

AudioSource* Bark(const game::UIScript& ui, int c) { return ui.Players[size_t(c)]->GetComponent<AudioSource>(); }
AudioSource* Music() { return GameObject::Find("Music")->GetComponent<AudioSource>(); }

}  // namespace

TEST(LevelOutcome, WinningLevelThreePaysUnlocksAndShowsStarsOneByOne) {
    GameplayFixture f({.level = 3, .unlocked = 3, .coins = 1000, .character = 1});
    game::UIScript& ui = f.ui();
    f.StartPlay();
    // Switched on by hand, so that the report has a bark to stop.
    Bark(ui, 1)->SetEnabled(true);

    ui.SuccessFunction();
    EXPECT_TRUE(ui.successFlag);
    EXPECT_FALSE(Bark(ui, 1)->enabled()) << "the bark stops at the report";
    // This stops 0.05 s short of the delay, when nothing may be shown or paid yet. The next
    // advance completes the 2 s.
    f.Advance(1.95f);
    EXPECT_FALSE(f.Shown(ui.dia_success));
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 1000);

    f.Advance(0.05f);
    ASSERT_TRUE(f.Shown(ui.dia_success));
    // Winning level 3 opens level 4, and 1000 coins plus the reward of 500 make 1500. The level
    // number in the stars key is padded to two digits.
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 4);
    EXPECT_EQ(Prefs::GetInt("LevelStars_03"), 3) << "the mission selection shows the stars won";
    EXPECT_FALSE(Prefs::HasKey("LevelStars_02"));
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 1500);
    EXPECT_EQ(ui.levelRewardText->text, "500");
    EXPECT_EQ(ui.bonusText->text, "0");
    EXPECT_EQ(ui.scoreText->text, "500");
    EXPECT_EQ(f.Events("LevelComplete"), 1);
    EXPECT_EQ(f.LastEventLevel("LevelComplete"), 3);

    // HUD, second canvas, pause button and both control layouts are gone; the world runs on.
    EXPECT_FALSE(f.Active()->FindAny("UI Canvas")->activeSelf());
    EXPECT_FALSE(f.Active()->FindAny("Canvas")->activeSelf());
    EXPECT_FALSE(f.Shown(ui.btn_pause));
    // The control layouts are hidden by a scale of zero, so the scale is what has to be checked
    // here.
    EXPECT_EQ(ui.controls_bmx->transform.localScale, Vec3(0));
    EXPECT_EQ(ui.controls_shooter->transform.localScale, Vec3(0));
    EXPECT_FALSE(Music()->enabled());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(ui.dia_success->activeInHierarchy()) << "the dialog must not sit under a canvas it hides";

    auto shownStars = [&] {
        int n = 0;
        for (auto& s : ui.stars) n += s->activeSelf();
        return n;
    };
    const float starTimes[3] = {0.3f, 0.6f, 0.9f};
    float elapsed = 0;
    // Star times count from the opening of the dialog, and elapsed is the part already spent.
    // Before the second star the loop advances 0.6 - 0.3 - 0.05 = 0.25 s and expects one star,
    // then adds 0.05 s and expects two.
    for (int i = 0; i < 3; ++i) {
        f.Advance(starTimes[i] - elapsed - 0.05f);
        EXPECT_EQ(shownStars(), i) << "before star " << i;
        f.Advance(0.05f);
        EXPECT_EQ(shownStars(), i + 1) << "at star " << i;
        EXPECT_TRUE(ui.stars[size_t(i)]->activeSelf());
        elapsed = starTimes[i];
    }
}

// Stars stay within 0 to 3 both ways: a 7 is stored as 3, while stored values of -4 and 40 are
// read as 0 and 3. A worse result does not replace a better one.
TEST(LevelOutcome, BestStarsKeepTheBestTryAndReadHandEditsSafely) {
    Prefs::OpenInMemory();
    game::keys::RecordStars(5, 2);
    game::keys::RecordStars(5, 1);  // a worse try later
    EXPECT_EQ(game::keys::BestStars(5), 2);
    game::keys::RecordStars(5, 7);  // more than there are
    EXPECT_EQ(Prefs::GetInt("LevelStars_05"), 3);
    game::keys::RecordStars(15, 3);  // no such level: nothing written
    EXPECT_FALSE(Prefs::HasKey("LevelStars_15"));
    Prefs::SetInt("LevelStars_06", -4);
    Prefs::SetInt("LevelStars_07", 40);
    EXPECT_EQ(game::keys::BestStars(6), 0);
    EXPECT_EQ(game::keys::BestStars(7), 3);
    EXPECT_EQ(game::keys::BestStars(8), 0) << "never won";
    Prefs::Close();
}

TEST(LevelOutcome, UnlockingOpensOnlyTheNextLevelAndStopsAtTheLast) {
    struct Case {
        int level, unlockedBefore, unlockedAfter;
    };
    // The expected value is the larger of the old one and level + 1, with 14 as the limit. Level 1
    // with 6 unlocked stays at 6, level 13 gives 14, and level 14 has nothing left to open.
    for (Case k : {Case{0, 0, 1}, Case{1, 6, 6}, Case{3, 5, 5}, Case{13, 13, 14}, Case{14, 14, 14}}) {
        SCOPED_TRACE(::testing::Message() << "level " << k.level << " with " << k.unlockedBefore);
        GameplayFixture f({.level = k.level, .unlocked = k.unlockedBefore, .coins = 10});
        f.ui().SuccessFunction();
        f.Advance(2.05f);
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), k.unlockedAfter);
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 10 + f.table.levels[size_t(k.level)].reward);
        EXPECT_EQ(f.LastEventLevel("LevelComplete"), k.level);
    }
}

TEST(LevelOutcome, FailureStopsTheWorldAndPaysNothing) {
    GameplayFixture f({.level = 0, .unlocked = 2, .coins = 700});
    game::UIScript& ui = f.ui();
    f.StartPlay();
    Bark(ui, 0)->SetEnabled(true);

    ui.FailFunction();
    EXPECT_FALSE(Bark(ui, 0)->enabled());
    EXPECT_FALSE(ui.successFlag);
    f.Advance(1.95f);
    EXPECT_FALSE(f.Shown(ui.dia_failed));
    f.Advance(0.05f);
    ASSERT_TRUE(f.Shown(ui.dia_failed));
    EXPECT_TRUE(ui.dia_failed->activeInHierarchy());
    // A failure stops the clock, whereas a win leaves it at 1.
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_FALSE(f.Active()->FindAny("UI Canvas")->activeSelf());
    EXPECT_EQ(f.Events("LevelFail"), 1);
    EXPECT_EQ(f.LastEventLevel("LevelFail"), 0);
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 700);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 2);

    const double stoppedAt = ui.time;
    f.Advance(3);
    EXPECT_EQ(ui.time, stoppedAt) << "the time stands with the clock";
}

TEST(LevelOutcome, PauseHoldsAPendingFailureDialogBack) {
    GameplayFixture f({.level = 2});
    game::UIScript& ui = f.ui();
    f.StartPlay();
    ui.FailFunction();
    f.Advance(1.0f);
    ui.Btn_Paused();
    f.Advance(5.0f);
    EXPECT_FALSE(f.Shown(ui.dia_failed));
    ui.Btn_Resume();
    f.Advance(0.95f);
    EXPECT_FALSE(f.Shown(ui.dia_failed));
    f.Advance(0.1f);
    EXPECT_TRUE(f.Shown(ui.dia_failed));
}

TEST(LevelOutcome, OnlyTheFirstReportCounts) {
    {
        LogCapture log;
        GameplayFixture f({.level = 4, .unlocked = 4, .coins = 0});
        f.ui().SuccessFunction();
        f.Advance(0.5f);
        // These reports arrive 0.5 s into the delay, while the first is still pending. If they
        // counted, the reward could be paid twice or the failure dialog could stop the clock.
        f.ui().SuccessFunction();
        f.ui().FailFunction();
        f.Advance(4.0f);
        EXPECT_TRUE(f.Shown(f.ui().dia_success));
        EXPECT_FALSE(f.Shown(f.ui().dia_failed));
        EXPECT_EQ(Prefs::GetInt("TotalScore"), f.table.levels[4].reward);
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 5);
        EXPECT_EQ(f.Events("LevelComplete"), 1);
        EXPECT_EQ(f.Events("LevelFail"), 0);
        EXPECT_EQ(Time::timeScale, 1.0f);
        int ignored = 0;
        // Each line containing the word adds 1. Two are expected, one for the second success and
        // one for the failure.
        for (auto& line : log.Texts(LogLevel::Info)) ignored += line.find("ignored") != std::string::npos;
        EXPECT_EQ(ignored, 2);
    }
    {
        // The opposite order, with the three reports made before a single frame has run: the
        // success in the middle must not pay or set successFlag.
        GameplayFixture f({.level = 4, .unlocked = 4, .coins = 0});
        f.ui().FailFunction();
        f.ui().SuccessFunction();
        f.ui().FailFunction();
        f.Advance(2.5f);
        EXPECT_TRUE(f.Shown(f.ui().dia_failed));
        EXPECT_FALSE(f.Shown(f.ui().dia_success));
        EXPECT_FALSE(f.ui().successFlag);
        EXPECT_EQ(f.Events("LevelFail"), 1);
        EXPECT_EQ(Prefs::GetInt("TotalScore"), 0);
    }
}
