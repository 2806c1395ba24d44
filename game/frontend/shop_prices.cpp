#include "game/frontend/shop_prices.h"

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace game::frontend {

int ShopPrice(const std::string& key, std::set<std::string>& warned) {
    const int price = k9::Prefs::GetInt(key);
    if (price >= 0) return price;
    // Read every frame by the shops: warn once, not sixty times a second.
    if (warned.insert(key).second) k9::Log::Warning("Stored \"{}\" = {} is below 0; the item counts as free", key, price);
    return 0;
}

}  // namespace game::frontend
