#pragma once
// A shop price as the store holds it. A hand-edited store can hold a negative
// price; that reads as free, with one warning per key, instead of paying the
// player for buying.
#include <string>

namespace game::frontend {

int ShopPrice(const std::string& key);

}  // namespace game::frontend
