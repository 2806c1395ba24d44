/*
 * Checks the data the game runs on: the level list, the looks and the tuning loaded from JSON, and
 * the saved keys for coins, prices and ownership. The level tests replace asset files with
 * override strings, load a LevelTable and compare it with the built-in one, with a LogCapture
 * counting the errors. The saved-key tests open a store, write the first-run defaults, change the
 * balance and try purchases. Assets and Prefs are global, so each test sets up what it needs and
 * clears overrides or closes the store at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <set>
#include <tuple>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/shop_prices.h"
#include "game/level/level_table.h"
#include "game/level/saved_keys.h"
#include "game/scenes/city.h"

using namespace k9;

namespace {

// Points asset loading at the build's assets for one test. Clearing the overrides on the way out
// keeps one test's broken JSON from reaching the next; the root itself stays set.
struct AssetRoot {
    AssetRoot() { Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets"); }
    ~AssetRoot() { Assets::ClearOverrides(); }
};

}  // namespace

TEST(LevelData, ShippedMissionsAreCompletePlayableAndPayMoreAsTheyGo) {
    AssetRoot root;
    // Declared before the load so that errors logged during it are captured.
    LogCapture log;
    game::LevelTable t = game::LevelTable::Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << (log.Texts().empty() ? "" : log.Texts().front());
    // An assertion, because the code below reads the first, fourth and last entries.
    ASSERT_EQ(t.levels.size(), 15u);
    for (size_t i = 0; i < t.levels.size(); ++i) {
        const auto& e = t.levels[i];
        SCOPED_TRACE(i);
        EXPECT_GT(e.objective.size(), 40u);
        EXPECT_TRUE(game::city::OnStreet(e.bikeStart.position));
        EXPECT_TRUE(game::city::OnStreet(e.dogStart.position));
        EXPECT_TRUE(game::city::OnStreet(e.checkpoint.position));
        // The ride is long enough to need the dog.
        EXPECT_GT(glm::length(e.checkpoint.position - e.bikeStart.position), 60.0f);
        // The first level has no predecessor to compare with. From the second on, an equal reward
        // fails too.
        if (i > 0) {
            EXPECT_GT(e.reward, t.levels[i - 1].reward);
        }
    }
    EXPECT_LT(t.levels.front().reward, 1000);
    EXPECT_GE(t.levels.back().reward, 2000);
    // The cheapest gun takes several early wins.
    EXPECT_GT(game::keys::FirstRunPrices()[2].value, 4 * t.levels[3].reward);
    EXPECT_GT(t.tuning.letterPause, 0.0f);
}

TEST(LevelData, BrokenFilesFallBackToBuiltInValuesWithAnError) {
    AssetRoot root;
    const game::LevelTable builtIn = game::LevelTable::BuiltIn();
    // The built-in objective follows the level's mission.
    for (auto [level, word] : {std::pair{0, "kidnapper"}, {7, "wolves"}, {12, "bomber"}, {14, "gangsters"}})
        EXPECT_NE(builtIn.levels[size_t(level)].objective.find(word), std::string::npos) << level;
    // One pair of broken files. In the cases below firstFromFile is either 1, when the first entry
    // is good and must be kept, or -1, when nothing in the list is usable.
    struct Case {
        const char* what;
        std::string levels;
        std::string tuning;
        int firstFromFile;  // entries expected from the file, -1: none
    };
    // A complete entry whose reward of 77 shows that a level came from the file.
    const std::string good =
        R"({"objective": "Catch him.", "reward": 77, "bikeStart": {"position": [0, 0, -90], "yaw": 0},
            "dogStart": {"position": [0, 0, -84]}, "checkpoint": {"position": [50, 0, 25], "yaw": 90}})";
    // The first two cases lose the whole list while their tuning is valid. The last two keep one
    // good entry and break the tuning as well, with a negative pause or an array in place of an
    // object.
    const std::vector<Case> cases = {
        {"not json", "{levels: [", R"({"letterPause": 0.2})", -1},
        {"no list", R"({"stages": []})", R"({"letterPause": 0.2})", -1},
        {"short list", "{\"levels\": [" + good + "]}", R"({"letterPause": -1})", 1},
        {"bad entry", "{\"levels\": [" + good + R"(, {"objective": 5}]})", "[]", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Assets::SetOverride("levels/levels.json", k.levels);
        Assets::SetOverride("tuning/gameplay.json", k.tuning);
        LogCapture log;
        game::LevelTable t = game::LevelTable::Load();
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        // However few entries the file yields, the table is filled up to its full length. For
        // "short list" level 0 pays 77 and levels 1 to 14 are built in.
        ASSERT_EQ(t.levels.size(), 15u);
        EXPECT_EQ(t.levels[0].reward, k.firstFromFile >= 1 ? 77 : builtIn.levels[0].reward);
        EXPECT_EQ(t.levels[1].reward, builtIn.levels[1].reward);
        EXPECT_EQ(t.levels[14].objective, builtIn.levels[14].objective);
    }
    // The broken levels of the last case are still overridden, so this also shows that a bad level
    // file does not stop good tuning from loading.
    Assets::SetOverride("tuning/gameplay.json", R"({"letterPause": 0.2})");
    EXPECT_FLOAT_EQ(game::LevelTable::Load().tuning.letterPause, 0.2f);
}

TEST(LevelData, ShippedLevelsHaveAtLeastFiveLooksAndTheSecondRoundIsNoCopy) {
    AssetRoot root;
    game::LevelTable t = game::LevelTable::Load();
    // Reduces a look to a tuple that std::set can order. Fields left out, such as sunDirection and
    // fogStart, do not count as a difference between looks.
    auto key = [](const game::LevelLook& l) {
        return std::tuple(l.time, l.skyTop.r, l.skyTop.g, l.skyTop.b, l.skyHorizon.r, l.sunColor.g, l.sunIntensity,
                          l.fogEnd);
    };
    std::set<decltype(key(t.levels[0].look))> looks;
    std::set<std::string> timesOfDay;
    for (const auto& e : t.levels) {
        looks.insert(key(e.look));
        timesOfDay.insert(e.look.time);
    }
    EXPECT_GE(looks.size(), 5u);
    EXPECT_EQ(timesOfDay.size(), 4u) << "morning, noon, dusk and night";
    // Pairs level 0 with 8, up to 6 with 14. Level 7 has no partner among the 15.
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(key(t.levels[size_t(i)].look), key(t.levels[size_t(i + 8)].look)) << "level " << i + 8;
    // Night and dusk light the lamps; the sun always shines downward.
    for (const auto& e : t.levels) {
        // Works both ways: lamps must be on at night and dusk, and off at any other time.
        EXPECT_EQ(e.look.streetLights, e.look.time == "night" || e.look.time == "dusk");
        EXPECT_LT(e.look.sunDirection.y, 0);
        EXPECT_LT(e.look.fogStart, e.look.fogEnd);
    }
}

TEST(LevelData, ABadLookFieldKeepsItsTimeOfDaysValueWithAnError) {
    AssetRoot root;
    // Ends right after "look": so that each case supplies the object, and the loop then closes the
    // entry, the list and the document.
    const std::string entry =
        R"({"objective": "Catch him.", "reward": 77, "bikeStart": {"position": [0, 0, -90]},
            "dogStart": {"position": [0, 0, -84]}, "checkpoint": {"position": [50, 0, 25]}, "look": )";
    const game::LevelLook dusk = game::LevelLook::Preset("dusk");
    // The errors field counts only those caused by the look itself.
    struct Case {
        const char* look;
        int errors;
    };
    // In the third case fogStart is text and skyTop lacks a component, so two errors are due, and
    // three with the short list. In the fourth both fog numbers are valid alone but in the wrong
    // order, which counts as one error for the pair.
    const Case cases[] = {
        {R"({"time": "dusk"})", 0},
        {R"({"time": "dusk", "sunDirection": [0, 1, 0]})", 1},  // from below the ground
        {R"({"time": "dusk", "fogStart": "far", "skyTop": [0.1, 0.2]})", 2},
        {R"({"time": "dusk", "fogStart": 300, "fogEnd": 100})", 1},
        {R"({"time": "teatime"})", 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.look);
        Assets::SetOverride("levels/levels.json", "{\"levels\": [" + entry + k.look + "}]}");
        LogCapture log;
        game::LevelTable t = game::LevelTable::Load();
        EXPECT_EQ(log.Count(LogLevel::Error), k.errors + 1) << "one more for the short list";
        const game::LevelLook& l = t.levels[0].look;
        EXPECT_EQ(t.levels[0].reward, 77) << "a bad look keeps the level";
        // An unknown time of day falls back to noon, so the comparisons with dusk below do not
        // apply.
        if (std::string(k.look).find("teatime") != std::string::npos) {
            EXPECT_EQ(l.time, "noon");
            continue;
        }
        EXPECT_EQ(l.time, "dusk");
        EXPECT_EQ(l.sunDirection, dusk.sunDirection);
        EXPECT_EQ(l.skyTop, dusk.skyTop);
        // Holds for the reversed pair as well: 300 and 100 must not both survive.
        EXPECT_LT(l.fogStart, l.fogEnd);
    }
}

// Numbers that parse but make no sense: each costs its own level (named with
// the field) or tuning value, never a level that cannot be won.
TEST(LevelData, OutOfRangeNumbersAreNamedAndFallBack) {
    AssetRoot root;
    const game::LevelTable builtIn = game::LevelTable::BuiltIn();
    // The field picks which part of the entry receives the value, and named is the word the error
    // must contain. The two differ for "bike", reported as bikeStart, and "yaw", reported as
    // checkpoint.
    struct Case {
        const char* field;
        std::string value;
        const char* named;
    };
    // The numbers probe different limits. 4294967301 is 2^32 + 5 and would look like a reward of 5
    // if cut to 32 bits, 2147483648 is one more than an int holds, and 1e39 and 1e308 fit a double
    // but not a float. The -400 is an ordinary number, yet still refused as a position.
    const Case cases[] = {
        {"reward", "4294967301", "reward"},
        {"reward", "-5", "reward"},
        {"reward", "2.5", "reward"},
        {"reward", "1e308", "reward"},
        {"bike", "[2147483648, 0, -90]", "bikeStart"},
        {"bike", "[1e308, 0, -90]", "bikeStart"},
        {"bike", "[0, 0, -400]", "bikeStart"},
        {"bike", "[0, 1e39, -90]", "bikeStart"},
        {"yaw", "1e308", "checkpoint"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // Parts other than the one under test get valid values, so the error can only come from
        // that part.
        std::string reward = c.field == std::string("reward") ? c.value : "77";
        std::string bike = c.field == std::string("bike") ? c.value : "[0, 0, -90]";
        std::string yaw = c.field == std::string("yaw") ? c.value : "90";
        Assets::SetOverride(
            "levels/levels.json",
            R"({"levels": [{"objective": "Catch him.", "reward": )" + reward + R"(, "bikeStart": {"position": )" +
                bike + R"(}, "dogStart": {"position": [0, 0, -84]}, "checkpoint": {"position": [50, 0, 25], "yaw": )" +
                yaw + "}}]}");
        LogCapture log;
        game::LevelTable t = game::LevelTable::Load();
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_GE(errors.size(), 2u);  // the field, and the short list
        // The short list is reported first, which puts the error about the field at index 1.
        EXPECT_NE(errors[1].find(c.named), std::string::npos) << errors[1];
        // The whole level falls back, not just the bad field: with a bad bikeStart the valid
        // reward of 77 is dropped too.
        EXPECT_EQ(t.levels[0].reward, builtIn.levels[0].reward);
        EXPECT_EQ(t.levels[0].bikeStart.position, builtIn.levels[0].bikeStart.position);
    }
    // Each file holds one bad value and leaves the others out, so all three must end up at their
    // built-in values.
    for (const char* tuning : {R"({"letterPause": 2147483648})", R"({"loadingTime": 1e308})", R"({"startTime": -1})",
                               R"({"letterPause": "x"})"}) {
        SCOPED_TRACE(tuning);
        Assets::SetOverride("tuning/gameplay.json", tuning);
        LogCapture log;
        game::LevelTable t = game::LevelTable::Load();
        // The level file of the last case is still overridden and logs errors of its own, so the
        // check looks for the tuning file's name instead of counting.
        EXPECT_TRUE(log.Contains("tuning/gameplay.json")) << testing::PrintToString(log.Texts());
        EXPECT_FLOAT_EQ(t.tuning.letterPause, builtIn.tuning.letterPause);
        EXPECT_FLOAT_EQ(t.tuning.loadingTime, builtIn.tuning.loadingTime);
        EXPECT_FLOAT_EQ(t.tuning.startTime, builtIn.tuning.startTime);
    }
}

TEST(SavedKeys, TheBalanceStaysBetweenZeroAndTheTopAndWildPricesAreRefused) {
    Prefs::OpenInMemory();
    game::keys::WriteFirstRunDefaults();
    // Only 100 below the largest int, so adding 3000 would overflow; the balance must stop at the
    // top instead.
    Prefs::SetInt("TotalScore", std::numeric_limits<int>::max() - 100);
    game::keys::AddCoins(3000);
    EXPECT_EQ(Prefs::GetInt("TotalScore"), std::numeric_limits<int>::max());
    // A negative balance is raised to zero before the coins are added, giving 20 and not -30.
    Prefs::SetInt("TotalScore", -50);
    game::keys::AddCoins(20);
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 20);
    EXPECT_FALSE(game::keys::TryBuy(3, -10)) << "a negative price would pay the player";
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 20);

    std::set<std::string> warned;
    // A stored price this high is not believed: the default of 6000 is returned and one warning is
    // noted in the set.
    Prefs::SetInt("gunPrice_01", std::numeric_limits<int>::max());
    EXPECT_EQ(game::frontend::ShopPrice("gunPrice_01", warned), 6000);
    EXPECT_EQ(warned.size(), 1u);
    Prefs::Close();
}

// The ten are FirstTime, UnlockedLevels, the two sound levels and the six prices.
TEST(SavedKeys, FirstRunWritesTheTenDefaultsAndNothingElse) {
    Prefs::OpenInMemory();
    game::keys::WriteFirstRunDefaults();
    EXPECT_EQ(Prefs::GetInt("FirstTime"), 1);
    EXPECT_EQ(Prefs::GetInt("UnlockedLevels"), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Music"), 0.4f);
    const std::pair<const char*, int> prices[] = {{"bmxPrice_01", 9500}, {"bmxPrice_02", 15000},
                                                  {"gunPrice_01", 6000}, {"gunPrice_02", 8500},
                                                  {"gunPrice_03", 9000}, {"gunPrice_04", 11500}};
    for (auto& [key, value] : prices) EXPECT_EQ(Prefs::GetInt(key), value) << key;
    // Uses HasKey because a stored zero would also count as written.
    for (const char* untouched :
         {"TotalScore", "SelectedCharacter", "SelectedGun", "Unlocked1", "Gun00Tex", "PrivacyPolicy"})
        EXPECT_FALSE(Prefs::HasKey(untouched)) << untouched;
    Prefs::Close();
}

TEST(SavedKeys, OwnershipIsOneFamilyForBothShopsAndBuyingNeedsTheCoins) {
    Prefs::OpenInMemory();
    game::keys::WriteFirstRunDefaults();
    // Gun 2 costs 8500, so 8000 is refused with the balance left alone, while 9000 buys it and
    // leaves 500.
    Prefs::SetInt("TotalScore", 8000);
    EXPECT_TRUE(game::keys::IsOwned(0, game::keys::GunPrice(0)));
    EXPECT_FALSE(game::keys::TryBuy(2, game::keys::GunPrice(2)));
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 8000);
    Prefs::SetInt("TotalScore", 9000);
    EXPECT_TRUE(game::keys::TryBuy(2, game::keys::GunPrice(2)));
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 500);
    // The mark holds the item's number and is shared by guns and bikes, so one purchase covers
    // both shops for that number.
    EXPECT_EQ(Prefs::GetInt("Unlocked2"), 2);
    EXPECT_TRUE(game::keys::IsOwned(2, game::keys::BikePrice(2))) << "bike 2 shares the mark";
    EXPECT_FALSE(game::keys::IsOwned(1, game::keys::BikePrice(1)));
    Prefs::Close();
}

TEST(SavedKeys, APurchaseIsSyncedToDiskAtOnce) {
    // The process id keeps parallel runs out of each other's directory, and the removal that
    // follows clears anything left under the same name.
    const auto dir = std::filesystem::temp_directory_path() / ("k9_purchase_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(Prefs::Open(dir));
    game::keys::WriteFirstRunDefaults();
    Prefs::SetInt("TotalScore", 9000);
    ASSERT_TRUE(game::keys::TryBuy(2, game::keys::GunPrice(2)));
    // Checked before Close(), which could otherwise write the purchase itself and hide a missing
    // sync.
    EXPECT_EQ(Prefs::PendingWrites(), 0) << "on disk without waiting for the next tick";
    EXPECT_TRUE(Prefs::Close());
    std::filesystem::remove_all(dir);
}
