/*
 * Reads an item's price from Prefs and keeps the result usable when the stored number is out of
 * range. The caller owns the set of warned keys, so it must outlive the frame for the warning to
 * appear once.
 */
#include "game/frontend/shop_prices.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

int ShopPrice(const std::string& key, std::set<std::string>& warned) {
    const int price = k9::Prefs::GetInt(key);
    if (price >= 0 && price <= keys::kMaxPrice) return price;
    // Read every frame by the shops: warn once, not sixty times a second.
    if (price < 0) {
        if (warned.insert(key).second)
            k9::Log::Warning("Stored \"{}\" = {} is below 0; the item counts as free", key, price);
        return 0;
    }
    // A key without a first-run price falls back to the highest price, not to free.
    int builtIn = keys::kMaxPrice;
    for (const keys::IntDefault& d : keys::FirstRunPrices())
        if (key == d.key) builtIn = d.value;
    if (warned.insert(key).second)
        k9::Log::Warning("Stored \"{}\" = {} is above {}; using the shop's price {}", key, price, keys::kMaxPrice,
                         builtIn);
    return builtIn;
}

}  // namespace game::frontend
