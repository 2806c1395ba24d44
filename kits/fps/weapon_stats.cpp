#include "kits/fps/weapon_stats.h"

namespace k9::kits {

WeaponStats KitWeaponStats(int slot) {
    if (slot == 1)
        return {.name = "baton",
                .fireRate = 1.5f,
                .damage = 35,
                .range = 2.0f,
                .spread = 0,
                .pellets = 1,
                .magazineSize = 0,
                .reserveAmmo = -1,
                .reloadTime = 0,
                .automatic = false,
                .impactForce = 6};
    return {.name = "sidearm",
            .fireRate = 2.5f,
            .damage = 18,
            .range = 45,
            .spread = 1.5f,
            .pellets = 1,
            .magazineSize = 10,
            .reserveAmmo = -1,
            .reloadTime = 1.3f,
            .automatic = false,
            .impactForce = 3};
}

WeaponStats ShopGunStats(int shopGun) {
    switch (shopGun) {
        case 1:
            return {.name = "shotgun",
                    .fireRate = 1.1f,
                    .damage = 12,
                    .range = 25,
                    .spread = 6,
                    .pellets = 8,
                    .magazineSize = 6,
                    .reserveAmmo = 36,
                    .reloadTime = 2.2f,
                    .automatic = false,
                    .impactForce = 3};
        case 2:
            return {.name = "mp5",
                    .fireRate = 12,
                    .damage = 14,
                    .range = 50,
                    .spread = 2.2f,
                    .pellets = 1,
                    .magazineSize = 30,
                    .reserveAmmo = 180,
                    .reloadTime = 1.8f,
                    .automatic = true,
                    .impactForce = 2};
        case 3:
            return {.name = "ak47",
                    .fireRate = 9,
                    .damage = 28,
                    .range = 80,
                    .spread = 2.8f,
                    .pellets = 1,
                    .magazineSize = 30,
                    .reserveAmmo = 150,
                    .reloadTime = 2.3f,
                    .automatic = true,
                    .impactForce = 5};
        case 4:
            return {.name = "m4",
                    .fireRate = 11,
                    .damage = 24,
                    .range = 90,
                    .spread = 1.6f,
                    .pellets = 1,
                    .magazineSize = 30,
                    .reserveAmmo = 180,
                    .reloadTime = 2.0f,
                    .automatic = true,
                    .impactForce = 4};
        default:
            return {.name = "pistol",
                    .fireRate = 3,
                    .damage = 25,
                    .range = 60,
                    .spread = 1.0f,
                    .pellets = 1,
                    .magazineSize = 12,
                    .reserveAmmo = 72,
                    .reloadTime = 1.2f,
                    .automatic = false,
                    .impactForce = 4};
    }
}

WeaponStats SlotStats(int slot) {
    return slot < kKitSlotCount ? KitWeaponStats(slot) : ShopGunStats(slot - kKitSlotCount);
}

}  // namespace k9::kits
