#pragma once
// Tuning of one weapon, and the weapon order the manager holds: the kit's two
// slots ahead of the guns the game hands in, so handed gun g sits in slot g + 2.
#include <string>

namespace k9::kits {

struct WeaponStats {
    std::string name;         // names the object, the shot's sound and the HUD line
    float fireRate = 2;       // shots per second
    float damage = 20;        // per pellet per cast that strikes
    float range = 50;         // world units
    float spread = 1;         // degrees, half-angle of the cone around the aim
    int pellets = 1;          // casts per shot
    int magazineSize = 12;    // 0: never reloads (melee)
    int reserveAmmo = 60;     // rounds carried beside the magazine; -1: endless
    float reloadTime = 1.5f;  // seconds
    bool automatic = false;   // fires while the trigger is held
    float impactForce = 4;    // push on struck rigid bodies
};

inline constexpr int kKitSlotCount = 2;  // sidearm, baton

inline constexpr int ShopGunSlot(int shopGun) { return shopGun + kKitSlotCount; }

// Stats of kit slot 0 (sidearm) and 1 (baton).
WeaponStats KitWeaponStats(int slot);

}  // namespace k9::kits
