#pragma once
// The five guns of the gun shop: what each costs on a fresh install and how it
// shoots once carried into a level. The values ship in tuning/guns.json; a
// missing or broken file, gun or field logs an error and keeps the built-in
// value, so the shop and the levels always have five working guns. The shop
// and the gameplay scene read the file each time they are built, like the
// level table. Safe to call from the scene loader's worker thread.
#include <vector>

#include "kits/fps/weapon_stats.h"

namespace game {

struct ShopGun {
    // Written under the gun's price key by the first-run defaults; the shop
    // then reads the store. Gun 0 is always free and has no key.
    int price = 0;
    k9::kits::WeaponStats stats;  // stats.name is the gun's id: "pistol", "shotgun", ...
};

// Always keys::kGunCount guns, in shop order.
std::vector<ShopGun> BuiltInShopGuns();
std::vector<ShopGun> LoadShopGuns();
// What the on-foot player is handed.
std::vector<k9::kits::WeaponStats> StatsOf(const std::vector<ShopGun>& guns);

}  // namespace game
