#pragma once
// A shop price as the store holds it. A hand-edited store can hold a negative
// price; that reads as free, with one warning per key for each `warned` set
// (one per shop panel), instead of paying the player for buying; one above
// keys::kMaxPrice reads as the shop's first-run price.
#include <set>
#include <string>

namespace game::frontend {

int ShopPrice(const std::string& key, std::set<std::string>& warned);

}  // namespace game::frontend
