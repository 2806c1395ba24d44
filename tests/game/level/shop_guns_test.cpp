/*
 * Loads the shop's gun list from a JSON asset and compares it with the guns built into the
 * program. The shipped file has to match them, a damaged file, gun or field has to fall back to
 * them with a logged error, and a changed price has to reach the first-run preferences. Test text
 * goes in through an asset override, and a LogCapture made before the load collects the messages.
 * The asset root and the overrides are static state, so each test holds an AssetRoot to set the
 * one and clear the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "game/frontend/shop_prices.h"
#include "game/level/saved_keys.h"
#include "game/level/shop_guns.h"

using namespace k9;
using game::ShopGun;
using nlohmann::json;

namespace {

constexpr const char* kFile = "tuning/guns.json";

// The destructor also runs when a failed ASSERT returns early, so an override cannot leak into the
// next test.
struct AssetRoot {
    AssetRoot() { Assets::SetRoot(std::filesystem::path(K9_BINARY_DIR) / "assets"); }
    ~AssetRoot() { Assets::ClearOverrides(); }
};

// Damage per second if every pellet hits: 10 damage, 8 pellets and a rate of 1.5 give 120.
// Magazine size and reload time do not count.
float Power(const ShopGun& g) { return g.stats.damage * float(g.stats.pellets) * g.stats.fireRate; }

// A complete file whose every value differs from the built-in one, so each
// field shows whether it came from the file.
json MarkedFile() {
    json doc = json::object();
    for (const ShopGun& g : game::BuiltInShopGuns()) {
        const auto& s = g.stats;
        // Indexing by a new name adds an entry, and the reference lets the lines below fill it in
        // place.
        json& j = doc[s.name];
        j = {{"fireRate", s.fireRate + 1},       {"damage", s.damage + 1},         {"range", s.range + 1},
             {"spread", s.spread + 1},           {"pellets", s.pellets + 1},       {"magazineSize", s.magazineSize + 1},
             {"reserveAmmo", s.reserveAmmo + 1}, {"reloadTime", s.reloadTime + 1}, {"automatic", !s.automatic},
             {"impactForce", s.impactForce + 1}};
        // A free gun gets no price key, because the loader reports a price on it as an error and
        // MarkedFile has to load without one.
        if (g.price > 0) j["price"] = g.price + 1;
    }
    return doc;
}

}  // namespace

TEST(ShopGuns, ShippedFileIsTheBuiltInGunsAndPowerRisesWithThePrice) {
    AssetRoot root;
    LogCapture log;
    const std::vector<ShopGun> guns = game::LoadShopGuns(), builtIn = game::BuiltInShopGuns();
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0) << testing::PrintToString(log.Texts());
    // Stops here on a wrong count, since the loop indexes three other lists with the same g.
    ASSERT_EQ(guns.size(), size_t(game::keys::kGunCount));
    const char* names[] = {"pistol", "shotgun", "mp5", "ak47", "m4"};
    const int prices[] = {0, 6000, 8500, 9000, 11500};
    for (size_t g = 0; g < guns.size(); ++g) {
        SCOPED_TRACE(names[g]);
        EXPECT_EQ(guns[g].stats.name, names[g]);
        EXPECT_EQ(guns[g].price, prices[g]);
        EXPECT_EQ(builtIn[g].price, prices[g]);
        EXPECT_FLOAT_EQ(guns[g].stats.damage, builtIn[g].stats.damage);
        EXPECT_EQ(guns[g].stats.magazineSize, builtIn[g].stats.magazineSize);
        EXPECT_EQ(guns[g].stats.automatic, builtIn[g].stats.automatic);
        EXPECT_EQ(guns[g].stats.pellets > 1, g == 1) << "only the shotgun scatters";
        if (g > 0) {
            EXPECT_GT(Power(guns[g]), Power(guns[g - 1])) << "a dearer gun hits harder per second";
        }
    }
}

TEST(ShopGuns, BrokenFileGunOrFieldKeepsTheBuiltInValueAndSaysWhich) {
    AssetRoot root;
    const std::vector<ShopGun> builtIn = game::BuiltInShopGuns();
    // A true flag means the value must be the marked one from the file, a false flag the built-in
    // one. One bad field must leave its neighbours read from the file.
    struct Case {
        const char* what;
        std::string text;
        const char* message;  // a fragment of the error
        int gun;              // whose values are checked
        bool damageFromFile, priceFromFile, automaticFromFile;
    };
    // Starts from a fresh marked file on each call, so a case carries only its own defect.
    auto edit = [](auto change) {
        json doc = MarkedFile();
        change(doc);
        return doc.dump();
    };
    const std::vector<Case> cases = {
        {"not json", "{\"pistol\": ", "tuning/guns.json", 2, false, false, false},
        {"a list", "[1, 2]", "unusable", 3, false, false, false},
        {"gun missing", edit([](json& d) { d.erase("m4"); }), "\"m4\"", 4, false, false, false},
        {"gun not an object", edit([](json& d) { d["ak47"] = 5; }), "\"ak47\"", 3, false, false, false},
        {"field missing", edit([](json& d) { d["mp5"].erase("damage"); }), "mp5.damage", 2, false, true, true},
        {"field wrong type", edit([](json& d) { d["mp5"]["damage"] = "lots"; }), "mp5.damage", 2, false, true, true},
        {"field out of range", edit([](json& d) { d["shotgun"]["price"] = -6000; }), "shotgun.price", 1, true, false,
         true},
        {"automatic not a truth", edit([](json& d) { d["m4"]["automatic"] = "yes"; }), "m4.automatic", 4, true, true,
         false},
        {"the free gun priced", edit([](json& d) { d["pistol"]["price"] = 500; }), "pistol.price", 0, true, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Assets::SetOverride(kFile, c.text);
        LogCapture log;
        const std::vector<ShopGun> guns = game::LoadShopGuns();
        ASSERT_EQ(guns.size(), builtIn.size());
        EXPECT_GE(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.message)) << testing::PrintToString(log.Texts());
        const ShopGun &got = guns[size_t(c.gun)], &base = builtIn[size_t(c.gun)];
        // Marked numbers are one above the built-in ones, so the added 1 proves the value came
        // from the file.
        EXPECT_FLOAT_EQ(got.stats.damage, base.stats.damage + (c.damageFromFile ? 1 : 0));
        // The pistol costs 0 and has no marked price, so 0 is expected for it even after the file
        // asked for 500.
        EXPECT_EQ(got.price, base.price + (c.priceFromFile && base.price > 0 ? 1 : 0));
        EXPECT_EQ(got.stats.automatic, c.automaticFromFile ? !base.stats.automatic : base.stats.automatic);
        EXPECT_EQ(got.stats.name, base.stats.name);
    }

    // A gun the shop does not sell is left out with a warning; the rest still read.
    Assets::SetOverride(kFile, edit([](json& d) { d["colt"] = d["pistol"]; }));
    LogCapture log;
    const std::vector<ShopGun> guns = game::LoadShopGuns();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(log.Contains("\"colt\""));
    EXPECT_FLOAT_EQ(guns[0].stats.damage, builtIn[0].stats.damage + 1);

    // No file at all.
    Assets::ClearOverrides();
    // The overrides are cleared first, or the text set above would still stand in for the absent
    // file.
    Assets::SetRoot(std::filesystem::temp_directory_path() / "k9_no_assets_here");
    LogCapture missing;
    EXPECT_EQ(game::LoadShopGuns()[1].price, 6000);
    EXPECT_TRUE(missing.Contains("tuning/guns.json is unusable"));
}

TEST(ShopGuns, TheFirstRunPricesComeWithTheGuns) {
    AssetRoot root;
    json doc = MarkedFile();
    doc["shotgun"]["price"] = 7000;
    // Has to precede WriteFirstRunDefaults, which takes the gun prices from the file.
    Assets::SetOverride(kFile, doc.dump());
    Prefs::OpenInMemory();
    game::keys::WriteFirstRunDefaults();
    EXPECT_EQ(Prefs::GetInt("gunPrice_01"), 7000);
    EXPECT_EQ(Prefs::GetInt("bmxPrice_01"), 9500);
    EXPECT_FALSE(Prefs::HasKey("gunPrice_00")) << "gun 0 has no price key";
    // A wild stored price falls back to the same first-run price.
    Prefs::SetInt("gunPrice_01", game::keys::kMaxPrice + 1);
    std::set<std::string> warned;
    // The stored value is one above kMaxPrice and so just out of range. The answer is the file's
    // 7000, not the built-in 6000.
    EXPECT_EQ(game::frontend::ShopPrice("gunPrice_01", warned), 7000);
    Prefs::Close();
}
