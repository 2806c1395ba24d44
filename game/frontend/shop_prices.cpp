#include "game/frontend/shop_prices.h"

#include <mutex>
#include <set>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace game::frontend {

int ShopPrice(const std::string& key) {
    const int price = k9::Prefs::GetInt(key);
    if (price >= 0) return price;
    // Read every frame by the shops: warn once, not sixty times a second.
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(key).second) k9::Log::Warning("Stored \"{}\" = {} is below 0; the item counts as free", key, price);
    return 0;
}

}  // namespace game::frontend
