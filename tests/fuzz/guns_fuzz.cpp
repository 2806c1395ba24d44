// tuning/guns.json: whatever the file holds, five guns that can fire come out, gun 0 free.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "game/level/saved_keys.h"
#include "game/level/shop_guns.h"
#include "tests/fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // Puts the input in place of the asset, so it must come before the load.
    k9::Assets::SetOverride("tuning/guns.json", std::string(reinterpret_cast<const char*>(data), size));
    const std::vector<game::ShopGun> guns = game::LoadShopGuns();
    // Checked before guns[0] is read below, since a short list would make that read invalid.
    fuzz::Require(int(guns.size()) == game::keys::kGunCount, "five guns");
    fuzz::Require(guns[0].price == 0, "gun 0 free");
    for (const game::ShopGun& g : guns) {
        const auto& s = g.stats;
        fuzz::Require(g.price >= 0 && g.price <= game::keys::kMaxPrice, "price");
        // Infinity would pass the comparison alone, so finiteness is asked for as well. Zero is
        // refused: the gun could never fire.
        fuzz::Require(std::isfinite(s.fireRate) && s.fireRate > 0, "fireRate");
        fuzz::Require(s.pellets >= 1 && s.magazineSize >= 1, "pellets and magazine");
        fuzz::Require(std::isfinite(s.reloadTime) && s.reloadTime >= 0 && s.reloadTime <= 10, "reloadTime");
    }
    return 0;
}
