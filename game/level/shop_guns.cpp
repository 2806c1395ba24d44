/*
 * Produces the shop's guns by starting from a built-in list and overlaying the fields found in a
 * JSON file. LoadShopGuns looks each gun up by its name and passes the entry to ReadGun, which
 * checks one field at a time, so a bad field does not discard its neighbours. The list never
 * grows, shrinks or changes order, which keeps a gun's index valid across prices, stats and saved
 * selections.
 */
#include "game/level/shop_guns.h"

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/assets.h"
#include "engine/core/json_fields.h"
#include "engine/core/log.h"
#include "game/level/saved_keys.h"

namespace game {

namespace {

using k9::kits::WeaponStats;
using nlohmann::json;

constexpr const char* kGunsFile = "tuning/guns.json";

// One field that must be there: absent is reported like a bad value.
bool Present(k9::JsonFields& fields, const json& gun, const std::string& name, const char* key) {
    if (gun.contains(key)) return true;
    fields.Bad(name, key, "given (it is missing)");
    return false;
}

// The gun comes in holding its built-in values, and a missing field returns before its target is
// touched. The name is the lookup key and labels the messages; it is never read from the file.
void ReadGun(k9::JsonFields& fields, const json& j, int index, ShopGun& gun) {
    const std::string& name = gun.stats.name;
    if (!j.is_object()) {
        fields.Bad("", name, "an object of the gun's price and stats");
        return;
    }
    auto number = [&](const char* key, float lo, float hi, float& out) {
        if (Present(fields, j, name, key)) fields.Number(j, key, lo, hi, out, name);
    };
    auto integer = [&](const char* key, int lo, int hi, int& out) {
        if (Present(fields, j, name, key)) fields.Integer(j, key, lo, hi, out, name);
    };
    // Gun 0 has no price key: the shop always gives it away.
    if (index == 0) {
        // The price of gun 0 is only checked, never assigned, so it stays at the built-in 0
        // whatever the file says.
        if (j.contains("price") && k9::IntegerIn(j["price"], 0, 0) == std::nullopt)
            fields.Bad(name, "price", "0 or left out, as the first gun is always free");
    } else {
        integer("price", 0, keys::kMaxPrice, gun.price);
    }
    WeaponStats& s = gun.stats;
    number("fireRate", 0.1f, 30, s.fireRate);
    number("damage", 0, 1000, s.damage);
    number("range", 1, 500, s.range);
    number("spread", 0, 45, s.spread);
    integer("pellets", 1, 32, s.pellets);
    integer("magazineSize", 1, 1000, s.magazineSize);
    integer("reserveAmmo", -1, 100000, s.reserveAmmo);
    number("reloadTime", 0, 10, s.reloadTime);
    number("impactForce", 0, 100, s.impactForce);
    if (Present(fields, j, name, "automatic")) {
        if (j["automatic"].is_boolean()) s.automatic = j["automatic"].get<bool>();
        else fields.Bad(name, "automatic", "true or false");
    }
}

}  // namespace

// Row order is the gun index used by price keys and the saved selection. Damage a second is rate
// times damage times pellets: pistol 3 x 25 = 75, shotgun 1.1 x 12 x 8 = 105.6, mp5 168, ak47 252,
// m4 264. Retuning a row should keep that rise.
std::vector<ShopGun> BuiltInShopGuns() {
    auto gun = [](const char* name, float fireRate, float damage, float range, float spread, int pellets, int magazine,
                  int reserve, float reload, bool automatic, float force) {
        return WeaponStats{name, fireRate, damage, range, spread, pellets, magazine, reserve, reload, automatic, force};
    };
    // Each row: price; name, shots a second, damage, range, spread, pellets, magazine, reserve,
    // reload seconds, automatic, impact force. Power (damage a second) rises with the price.
    return {{0, gun("pistol", 3, 25, 60, 1.0f, 1, 12, 72, 1.2f, false, 4)},
            {6000, gun("shotgun", 1.1f, 12, 25, 6, 8, 6, 36, 2.2f, false, 3)},
            {8500, gun("mp5", 12, 14, 50, 2.2f, 1, 30, 180, 1.8f, true, 2)},
            {9000, gun("ak47", 9, 28, 80, 2.8f, 1, 30, 150, 2.3f, true, 5)},
            {11500, gun("m4", 11, 24, 90, 1.6f, 1, 30, 180, 2.0f, true, 4)}};
}

// An unusable document returns the built-in list whole; a missing gun costs only that gun its file
// values.
std::vector<ShopGun> LoadShopGuns() {
    std::vector<ShopGun> guns = BuiltInShopGuns();
    auto doc = k9::Assets::LoadJsonFile(kGunsFile);
    if (!doc || !doc->is_object()) {
        k9::Log::Error("{} is unusable; the shop guns keep their built-in prices and stats", kGunsFile);
        return guns;
    }
    k9::JsonFields fields(kGunsFile);
    for (int g = 0; g < int(guns.size()); ++g) {
        ShopGun& gun = guns[size_t(g)];
        auto it = doc->find(gun.stats.name);
        if (it == doc->end())
            k9::Log::Error("{} has no \"{}\"; it keeps its built-in values", kGunsFile, gun.stats.name);
        else ReadGun(fields, *it, g, gun);
    }
    // Runs the other way, from file to list, so a misspelt gun name shows up as an unknown key as
    // well as a missing gun.
    for (const auto& [key, value] : doc->items()) {
        bool known = false;
        for (const ShopGun& gun : guns) known = known || gun.stats.name == key;
        if (!known) k9::Log::Warning("{}: \"{}\" is not one of the shop's guns; it is left out", kGunsFile, key);
    }
    return guns;
}

// Keeps the shop order, so the same index picks a gun in both lists.
std::vector<k9::kits::WeaponStats> StatsOf(const std::vector<ShopGun>& guns) {
    std::vector<k9::kits::WeaponStats> stats;
    for (const ShopGun& gun : guns) stats.push_back(gun.stats);
    return stats;
}

}  // namespace game
