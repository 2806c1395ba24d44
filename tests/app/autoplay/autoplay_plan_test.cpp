// The bot's command line, its plan of runs and what it means to do in each
// level, and the report it prints.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/level_report.h"
#include "app/autoplay/mission_plan.h"
#include "app/options.h"

using app::autoplay::IntentFor;
using app::autoplay::LoseApplies;
using app::autoplay::LoseKind;
using app::autoplay::PlannedRun;
using app::autoplay::PlanRuns;

// ParseLevelList is checked on comma lists, inclusive ranges and the word "all". Order and repeats
// in the text do not matter: "9,0-2" gives 0, 1, 2, 9, and "5,5,4-5" collapses to 4, 5.
TEST(AutoplayOptions, LevelListsReadAsAscendingSets) {
    struct Case {
        const char* text;
        std::vector<int> levels;
    } good[] = {
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"0-14", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"3,5,7", {3, 5, 7}},
        {"9,0-2", {0, 1, 2, 9}},
        {"5,5,4-5", {4, 5}},
        {"14", {14}},
    };
    for (const Case& c : good) {
        SCOPED_TRACE(c.text);
        auto levels = app::ParseLevelList(c.text);
        // ASSERT rather than EXPECT, because the next line dereferences the result and must not
        // run on an empty one.
        ASSERT_TRUE(levels);
        EXPECT_EQ(*levels, c.levels);
    }
    // One bad item refuses the whole list, so "1,,2" yields nothing rather than 1 and 2. 15 lies
    // just past the last level, 14, both alone and as a range end; ranges may not run backwards or
    // stay open, and "all" is case sensitive.
    for (const char* bad : {"", "15", "3-1", "x", "1,,2", "-1", "1-", "0-15", "ALL"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(app::ParseLevelList(bad));
    }
}

TEST(AutoplayOptions, BotFlagsParseAndNeedAutoplay) {
    auto r = app::ParseOptions(
        {"--headless", "--autoplay", "0,1", "--autoplay-lose", "late", "--json", "--seed", "42", "--chaos"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.autoplayLevels, (std::vector<int>{0, 1}));
    EXPECT_EQ(r.options.autoplayLose, "late");
    EXPECT_TRUE(r.options.json);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_TRUE(r.options.chaos);

    // A value outside the accepted set is an error even when --autoplay is present, so these two
    // cases test the values and not the missing flag.
    EXPECT_FALSE(app::ParseOptions({"--autoplay", "0", "--autoplay-lose", "slow"}).error.empty());
    EXPECT_FALSE(app::ParseOptions({"--autoplay", "0", "--seed", "-3"}).error.empty());
    // Flags that only shape or report a bot run are refused without --autoplay.
    for (const char* alone : {"--json", "--chaos"}) EXPECT_FALSE(app::ParseOptions({alone}).error.empty()) << alone;
    EXPECT_FALSE(app::ParseOptions({"--autoplay-lose", "death"}).error.empty());
    EXPECT_EQ(app::ParseOptions({"--seed", "3"}).error, "") << "a seed alone still seeds a person's game";
}

// The accepted scales are 0 by itself and a band whose top is 1. 0.5 falls in the gap between
// them, and "0.7x" shows that trailing text is refused instead of being cut off after the number.
TEST(DrawingOptions, RenderScaleTakesZeroOrTheFloorToFullAndOverdrawIsASwitch) {
    for (const char* good : {"0", "0.6", "0.75", "1"}) {
        auto r = app::ParseOptions({"--render-scale", good});
        EXPECT_EQ(r.error, "") << good;
        EXPECT_FLOAT_EQ(r.options.renderScale, std::stof(good));
    }
    for (const char* bad : {"0.5", "1.2", "-1", "abc", "0.7x", ""})
        EXPECT_FALSE(app::ParseOptions({"--render-scale", bad}).error.empty()) << bad;
    // The default of -1 cannot be typed by a user, as "-1" is refused above, so it can only mean
    // that no scale was given.
    EXPECT_EQ(app::ParseOptions({}).options.renderScale, -1.0f) << "the saved setting decides";
    EXPECT_TRUE(app::ParseOptions({"--overdraw"}).options.overdraw);
}

TEST(AutoplayOptions, ScreenAndWindowFlags) {
    auto r = app::ParseOptions({"--show", "gun_shop", "--window", "2400x1080"});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.options.show, "gun_shop");
    EXPECT_EQ(r.options.windowWidth, 2400);
    EXPECT_EQ(r.options.windowHeight, 1080);
    // "10x10" is well formed and fails on its size; the others fail on shape, with a half missing,
    // a third number or no digits.
    for (const char* bad : {"2400", "x1080", "2400x", "10x10", "2400x1080x3", "axb"})
        EXPECT_FALSE(app::ParseOptions({"--window", bad}).error.empty()) << bad;
    const std::string error = app::ParseOptions({"--show", "nowhere"}).error;
    EXPECT_NE(error.find("main_menu"), std::string::npos) << "the error lists the screens: " << error;
}

// Each level is checked against each kind, so a level wrongly added to a kind fails just as a
// missing one does. Kinds may overlap (5 and 13 are in both innocent and late), and levels 0, 3, 8
// and 11 are in no list. A new level needs the loop bound and these lists extended.
TEST(AutoplayPlan, LoseKindsCostExactlyTheLevelsTheMissionsAllow) {
    const std::vector<int> innocent{1, 2, 5, 7, 9, 10, 13}, late{4, 5, 12, 13}, death{2, 6, 10, 14};
    for (int level = 0; level < 15; ++level) {
        SCOPED_TRACE(level);
        auto in = [&](const std::vector<int>& v) { return std::find(v.begin(), v.end(), level) != v.end(); };
        EXPECT_EQ(LoseApplies(LoseKind::Innocent, level), in(innocent));
        EXPECT_EQ(LoseApplies(LoseKind::Late, level), in(late));
        EXPECT_EQ(LoseApplies(LoseKind::Death, level), in(death));
        EXPECT_FALSE(LoseApplies(LoseKind::None, level));
    }
}

// A lose kind that does not apply to the level falls back to the winning intent: level 6 with Late
// still shoots "Flesh" and expects success. Where Late or Death does apply, the bot has no targets
// and does not shoot, while Innocent shoots someone it would otherwise spare.
TEST(AutoplayPlan, IntentsShootTheRightPeople) {
    struct Case {
        int level;
        LoseKind lose;
        std::vector<std::string> targets;
        bool shoots;
        bool success;
    } cases[] = {
        {0, LoseKind::None, {"kidnapper"}, true, true},
        {9, LoseKind::None, {"kidnapper"}, true, true},
        {2, LoseKind::None, {"Flesh"}, true, true},
        {14, LoseKind::None, {"Flesh"}, true, true},
        {12, LoseKind::None, {"suicidebomber"}, true, true},
        {7, LoseKind::None, {"wolves"}, true, true},
        {13, LoseKind::None, {"kidnapper"}, true, true},
        {1, LoseKind::Innocent, {"police"}, true, false},
        {5, LoseKind::Innocent, {"wrongGuy", "innocent"}, true, false},
        {10, LoseKind::Innocent, {"innocent"}, true, false},
        {3, LoseKind::Innocent, {"kidnapper"}, true, true},  // nobody's death fails the gunman level
        {4, LoseKind::Late, {}, false, false},
        {6, LoseKind::Death, {}, false, false},
        {6, LoseKind::Late, {"Flesh"}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto intent = IntentFor(c.level, c.lose);
        EXPECT_EQ(intent.targets, c.targets);
        EXPECT_EQ(intent.foot == app::autoplay::FootPlan::Shoot, c.shoots);
        EXPECT_EQ(intent.expectSuccess, c.success);
        // The spared list is checked only for winning intents, since losing through an innocent
        // targets names from that very list. The comparison is between vectors, so the order of
        // names counts too.
        if (c.success) {
            EXPECT_EQ(intent.spared, (std::vector<std::string>{"innocent", "police", "wrongGuy"}));
        }
    }
}

// Late does not apply to 3, so it is played once and won. It applies to 4, which is lost and then
// replayed to win because 5 follows. Level 5 is lost too, but nothing comes after it, so no
// winning replay is planned: four runs for three levels.
TEST(AutoplayPlan, ALevelLostOnPurposeIsWonAgainWhenMoreLevelsFollow) {
    auto runs = PlanRuns({3, 4, 5}, LoseKind::Late);
    std::vector<std::pair<int, bool>> got;
    for (const PlannedRun& r : runs) got.emplace_back(r.level, r.expectSuccess);
    const std::vector<std::pair<int, bool>> want = {{3, true}, {4, false}, {4, true}, {5, false}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(PlanRuns({0, 1}, LoseKind::None).size(), 2u);
}

TEST(AutoplayReport, LineAndJsonSayTheSame) {
    app::autoplay::LevelReport r{
        .level = 3, .outcome = "success", .gameSeconds = 41.25, .frames = 2475, .reward = 500, .coinsAfter = 1500};
    // 41.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 41.2, not
    // 41.3. The JSON check below expects the same rounded figure, not the raw seconds.
    EXPECT_EQ(r.Line(), "level 3: success in 41.2 s game time, reward 500, coins 1500");
    const auto j = nlohmann::json::parse(r.Json());
    EXPECT_EQ(j["level"], 3);
    EXPECT_EQ(j["outcome"], "success");
    EXPECT_DOUBLE_EQ(j["gameSeconds"].get<double>(), 41.2);
    EXPECT_EQ(j["frames"], 2475);
    EXPECT_EQ(j["reward"], 500);
    EXPECT_EQ(j["coinsAfter"], 1500);

    // "stuck" counts as unintended while success is expected, and the line then gains a suffix
    // naming the intended end. A failure is as intended once expectedSuccess is false, so
    // AsIntended compares the outcome with the plan and does not simply report a win.
    r.outcome = "stuck";
    EXPECT_FALSE(r.AsIntended());
    EXPECT_EQ(r.Line(), "level 3: stuck in 41.2 s game time, reward 500, coins 1500 (meant to end in success)");
    r.outcome = "failure";
    r.expectedSuccess = false;
    EXPECT_TRUE(r.AsIntended());
}
