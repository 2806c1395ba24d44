/*
 * Covers how a level scene is put together and how play begins, from the active level, dog and
 * outfit to the objective text and what OK sets going. The fixture builds the scene in its
 * constructor, so the results of set-up can be checked without a step. StartPlay then takes the
 * test past the objective, after which time is advanced by hand to reach the timers of the banner
 * and the dog. The options choose level and character, and editTable changes the level data before
 * the scene uses it.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/missions/drug_dealers.h"
#include "game/scenes/prefabs.h"
#include "tests/game/level/gameplay_fixture.h"

using namespace k9;
using k9test::GameplayFixture;
using k9test::GameplayOptions;

namespace {

std::string TextOf(const Ref<GameObject>& go) { return go->GetComponent<Text>()->text; }

// A quaternion and its negative are the same rotation, so the dot product is taken without its
// sign. Above 0.9999 the two rotations are within about 1.6 degrees of each other. Scale is not
// compared.
bool NearlyAt(const GameObject& a, const GameObject& b) {
    return glm::length(a.transform.position() - b.transform.position()) < 1e-4f &&
           std::abs(glm::dot(a.transform.rotation(), b.transform.rotation())) > 0.9999f;
}

}  // namespace

TEST(LevelSetUp, BuildsTheChosenLevelWithTheSelectedDogAndBike) {
    GameplayFixture f({.level = 6, .character = 1, .withAds = true});
    game::UIScript& ui = f.ui();

    EXPECT_EQ(f.Events("LevelStart"), 1);
    EXPECT_EQ(f.LastEventLevel("LevelStart"), 6);
    // The order counts as well: the old banner is hidden before the new one is asked for.
    EXPECT_EQ(f.ads().calls, (std::vector<std::string>{"HideBanner()", "ShowBanner(1)"}));

    // These are asserts because the lines below index into the lists, and a short list must end
    // the test first.
    ASSERT_EQ(ui.levels.size(), 15u);
    ASSERT_EQ(ui.bmx_pos.size(), 15u);
    ASSERT_EQ(ui.dog_pos.size(), 15u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(ui.levels[size_t(i)]->activeSelf(), i == 6) << "level " << i;
    for (int c = 0; c < 3; ++c) EXPECT_EQ(ui.Players[size_t(c)]->activeSelf(), c == 1) << "dog " << c;
    EXPECT_EQ(ui.Players[1]->name, "DobermannLP");
    EXPECT_TRUE(NearlyAt(*ui.Players[1], *ui.dog_pos[6]));
    EXPECT_TRUE(NearlyAt(*ui.bicycle, *ui.bmx_pos[6]));
    // The dog stands in place but may not chase yet; a timer after OK switches this on.
    EXPECT_FALSE(ui.dogChase[1]->enabled());

    // The city is a live copy of the template; the template itself stays hidden.
    GameObject* city = f.Active()->FindAny(game::kCityName);
    ASSERT_NE(city, nullptr);
    EXPECT_TRUE(city->activeInHierarchy());
    EXPECT_FALSE(ui.Environment_Template->activeSelf());
    // The number of renderers shows that the copy brought its contents along and is not just an
    // empty root.
    EXPECT_GT(city->GetComponentsInChildren<MeshRenderer>().size(), 50u);

    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_FLOAT_EQ(GameObject::Find("Music")->GetComponent<AudioSource>()->volume(), 0.7f);
    EXPECT_FALSE(f.Shown(ui.loadingScreenBG));
    EXPECT_TRUE(f.Shown(ui.objective));
    EXPECT_FLOAT_EQ(ui.score, float(f.table.levels[6].reward));
}

TEST(LevelSetUp, DressesRiderAndBikeForEachCharacter) {
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        GameplayFixture f({.character = c});
        game::UIScript& ui = f.ui();
        // Character 2 wears the helmet, while 0 and 1 wear tie, belt and hat. Both sets are
        // checked, so a piece left on from the other outfit fails.
        const bool helmet = c == 2;
        for (auto* piece : {&ui.helmet1, &ui.helmet2}) EXPECT_EQ((*piece)->activeSelf(), helmet);
        for (auto* piece : {&ui.tie1, &ui.belt1, &ui.hat1, &ui.tie2, &ui.belt2, &ui.hat2})
            EXPECT_EQ((*piece)->activeSelf(), !helmet);

        // The body takes the character's material in slot 2 and the wheels take theirs in slot 1,
        // so the slot order of these meshes matters.
        EXPECT_EQ(ui.body->GetComponent<MeshRenderer>()->MaterialAt(2), ui.bmxBodyMat[size_t(c)]);
        EXPECT_EQ(ui.wheel1->GetComponent<MeshRenderer>()->MaterialAt(1), ui.bmxWheelMat[size_t(c)]);
        EXPECT_EQ(ui.wheel2->GetComponent<MeshRenderer>()->MaterialAt(1), ui.bmxWheelMat[size_t(c)]);
        EXPECT_EQ(ui.body_mat->mainTexture, ui.body_Tex[size_t(c)]);
        EXPECT_EQ(ui.arms_mat->mainTexture, ui.arms_Tex[size_t(c)]);
        EXPECT_EQ(ui.helmet_mat->mainTexture, ui.helmet_Tex[size_t(c)]);
    }
}

TEST(LevelSetUp, TamperedStoredIndicesFallBackWithAWarning) {
    struct Case {
        int character;
        int unlocked;
    };
    // The rows are a character past the end, a negative one, and an unlock value beyond the last
    // level. A bad character becomes dog 0. An unlock of 99 ends up as 14, while the valid 3 rises
    // to 4 with the win.
    for (Case k : {Case{7, 3}, Case{-1, 3}, Case{0, 99}}) {
        SCOPED_TRACE(::testing::Message() << "character " << k.character << ", unlocked " << k.unlocked);
        // The capture has to exist before the fixture, because building the scene may already log
        // the warning.
        LogCapture log;
        GameplayFixture f({.level = 3, .unlocked = k.unlocked, .character = k.character});
        f.ui().SuccessFunction();
        f.Advance(2.1f);
        EXPECT_TRUE(f.ui().Players[0]->activeSelf());
        EXPECT_GE(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), k.unlocked == 99 ? 14 : 4);
    }
}

TEST(LevelObjective, TypesOneLetterPerPauseThenUnlocksOk) {
    // Forty letters at 0.05 s take 2 s: typing is still going on at 1.9 s and must be finished at
    // 2.02 s. The string comes before the fixture because editTable captures it by reference.
    const std::string forty(40, 'x');
    GameplayFixture f(
        {.level = 2, .letterPause = 0.05f, .editTable = [&](game::LevelTable& t) { t.levels[2].objective = forty; }});
    game::UIScript& ui = f.ui();
    auto* ok = ui.btn_okay->GetComponent<Button>();
    EXPECT_EQ(ui.message, forty);

    f.Advance(1.9f);
    EXPECT_FALSE(ok->interactable);
    EXPECT_FALSE(ok->Click()) << "OK must not be pressable while typing";
    EXPECT_TRUE(f.Shown(ui.objective));
    EXPECT_LT(ui.textComp->text.size(), 40u);
    f.Advance(0.12f);
    EXPECT_TRUE(ok->interactable);
    EXPECT_EQ(ui.textComp->text, forty);
}

TEST(LevelObjective, ZeroPauseTypesALetterPerFrameAndEmptyUnlocksAtOnce) {
    GameplayFixture typed(
        {.level = 1, .letterPause = 0, .editTable = [](game::LevelTable& t) { t.levels[1].objective = "abcd"; }});
    // The first letter lands with the start, then one more each frame.
    EXPECT_EQ(typed.ui().textComp->text, "a");
    typed.Step();
    EXPECT_EQ(typed.ui().textComp->text, "ab");
    // Two of these frames type "c" and "d"; the third leaves room for OK to unlock.
    typed.Step(3);
    EXPECT_EQ(typed.ui().textComp->text, "abcd");
    EXPECT_TRUE(typed.ui().btn_okay->GetComponent<Button>()->interactable);

    // With no letters to wait for, OK must be usable straight after set-up, without a single step.
    GameplayFixture empty({.level = 1, .editTable = [](game::LevelTable& t) { t.levels[1].objective.clear(); }});
    EXPECT_TRUE(empty.ui().btn_okay->GetComponent<Button>()->interactable);
}

TEST(LevelObjective, OkStartsPlayBannerAndDogOnTheirTimers) {
    // The first and the last level: the label counts from one, so index 0 reads LEVEL 1 and index
    // 14 reads LEVEL 15.
    for (int level : {0, 14}) {
        SCOPED_TRACE(level);
        GameplayFixture f({.level = level, .character = 2});
        game::UIScript& ui = f.ui();
        f.StartPlay();
        EXPECT_FALSE(f.Shown(ui.objective));
        EXPECT_TRUE(ui.timerFlag);
        EXPECT_FALSE(f.Shown(ui.minimap));
        EXPECT_TRUE(GameObject::Find("Music")->GetComponent<AudioSource>()->enabled());
        EXPECT_TRUE(f.Shown(ui.levelText));
        EXPECT_EQ(TextOf(ui.levelText), level == 0 ? "LEVEL 1" : "LEVEL 15");

        // The selected dog starts 1.5 s after OK, so it is still off at 1.45 s and on at 1.55 s.
        // The banner outlasts that moment and is gone by 2.55 s.
        f.Advance(1.45f);
        EXPECT_FALSE(ui.dogChase[2]->enabled());
        f.Advance(0.1f);
        EXPECT_TRUE(ui.dogChase[2]->enabled());
        EXPECT_FALSE(ui.dogChase[0]->enabled());
        EXPECT_TRUE(f.Shown(ui.levelText));
        f.Advance(1.0f);
        EXPECT_FALSE(f.Shown(ui.levelText));
        EXPECT_EQ(TextOf(ui.levelText), "");
    }
}

TEST(LevelObjective, OnlyLevelsFiveAndThirteenStartTheShooting) {
    // Level 4 is the counterexample without a trigger. In 5 and 13 the script exists from set-up
    // but is disabled, and OK enables it.
    for (int level : {4, 5, 13}) {
        SCOPED_TRACE(level);
        GameplayFixture f({.level = level});
        GameObject* trigger = f.ui().levels[size_t(level)]->FindChild("ShootingTrigger");
        if (level == 4) {
            f.StartPlay();
            EXPECT_EQ(GameObject::Find("ShootingTrigger"), nullptr) << "no mass shooting in this level";
            continue;
        }
        ASSERT_NE(trigger, nullptr);
        auto* script = trigger->GetComponent<game::MassShooting>();
        EXPECT_FALSE(script->enabled()) << "held off until OK";
        f.StartPlay();
        EXPECT_TRUE(script->enabled());
    }
}

TEST(LevelHud, TimeLabelShowsMinutesAndSecondsOneFrameLate) {
    GameplayFixture f;
    game::UIScript& ui = f.ui();
    EXPECT_EQ(ui.timeText->text, "00:00");
    // The clock cannot produce this text, so a label written in any of the next 30 frames would
    // show.
    ui.timeText->text = "--:--";
    f.Step(30);
    EXPECT_EQ(ui.timeText->text, "--:--") << "untouched before OK";
    f.StartPlay();

    struct Case {
        float time;
        const char* label;
    };
    // Seconds are cut, not rounded, so 59.9 reads 00:59. Minutes do not roll over into hours, so
    // 3600 reads 60:00 and 6000 reads 100:00.
    for (Case k : {Case{59.9f, "00:59"}, Case{60.0f, "01:00"}, Case{3599.0f, "59:59"}, Case{3600.0f, "60:00"},
                   Case{6000.0f, "100:00"}, Case{65.4f, "01:05"}}) {
        // The label is written before the frame's own time is added, so one step shows exactly the
        // value set here.
        ui.time = k.time;
        f.Step();
        EXPECT_EQ(ui.timeText->text, k.label) << k.time;
    }

    // The frame that carries the time past a minute still shows the old second.
    ui.time = 59.99f;
    f.Step();
    EXPECT_EQ(ui.timeText->text, "00:59");
    EXPECT_GE(ui.time, 60.0f);
    f.Step();
    EXPECT_EQ(ui.timeText->text, "01:00");
}
