#pragma once
// A shop price as the store holds it, and the part of a frame both shops (the
// garage and the gun shop) share.
#include <set>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/text.h"
#include "game/frontend/menu_common.h"
#include "game/level/saved_keys.h"

namespace game::frontend {

// A hand-edited store can hold a negative price; that reads as free, with one
// warning per key for each `warned` set (one per shop panel), instead of paying
// the player for buying; one above keys::kMaxPrice reads as the shop's
// first-run price.
int ShopPrice(const std::string& key, std::set<std::string>& warned);

// After the coin label, in this order: refill the prices (item 0 is free), show
// only the shown item's stats, keep `count` among the `shown` items, the price
// label from last frame's price (so it trails the shown item by a frame), the
// new `currPrice`, then buy, lock and next by whether the item is owned.
template <class Shop>
void ShopFrame(Shop& shop, int& currPrice, int priced, int shown, std::string (*priceKey)(int),
               std::set<std::string>& warned) {
    std::vector<int>& prices = shop.prices;
    if (prices.size() < size_t(priced)) prices.resize(size_t(priced), 0);
    prices[0] = 0;
    for (int i = 1; i < priced; ++i) prices[size_t(i)] = ShopPrice(priceKey(i), warned);
    int& count = shop.count;
    for (int i = 0; i < int(shop.statPanels.size()); ++i) SetShown(shop.statPanels[size_t(i)], i == count);

    if (count < 0) count = shown - 1;
    if (count >= shown) count = 0;

    const bool owned = k9::Prefs::GetInt(keys::UnlockedKey(count)) == count;
    if (shop.price) shop.price->text = currPrice != 0 && !owned ? std::to_string(currPrice) : "NIL";
    currPrice = count >= 0 && count < int(prices.size()) ? prices[size_t(count)] : 0;

    const bool locked = currPrice != 0 && !owned;
    SetShown(shop.buyBtn, locked);
    SetShown(shop.lockPic, locked);
    SetShown(shop.nextBtn, !locked);
}

}  // namespace game::frontend
