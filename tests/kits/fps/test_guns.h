#pragma once
// Five guns for the kit's tests, handed in as the game hands its shop guns:
// a pistol first (3 shots a second, 12 rounds, 1.2 s reload) and an
// eight-pellet scatter gun second.
#include <vector>

#include "kits/fps/weapon_stats.h"

namespace k9test {

inline std::vector<k9::kits::WeaponStats> TestGuns() {
    const k9::kits::WeaponStats pistol{.name = "pistol",
                                       .fireRate = 3,
                                       .damage = 25,
                                       .range = 60,
                                       .spread = 1,
                                       .magazineSize = 12,
                                       .reserveAmmo = 72,
                                       .reloadTime = 1.2f};
    k9::kits::WeaponStats scatter = pistol;
    scatter.name = "shotgun", scatter.pellets = 8, scatter.spread = 6, scatter.damage = 12;
    std::vector<k9::kits::WeaponStats> guns{pistol, scatter, pistol, pistol, pistol};
    for (size_t g = 2; g < guns.size(); ++g) guns[g].name = "gun" + std::to_string(g);
    return guns;
}

}  // namespace k9test
