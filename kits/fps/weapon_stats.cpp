/*
 * Supplies the fixed tuning of the two kit weapons; a slot other than 1 gets the sidearm.
 */
#include "kits/fps/weapon_stats.h"

namespace k9::kits {

WeaponStats KitWeaponStats(int slot) {
    // A magazine size of 0 takes the baton out of the ammunition checks and reloads, leaving only
    // its rate: one swing per 1/1.5 s, about 0.67 s.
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

}  // namespace k9::kits
