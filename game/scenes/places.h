#pragma once
// The places the missions name, built around a level's checkpoint: a market
// square with stalls, a plaza, a playground and school yard, a park with a
// pond and trees, a stadium, warehouses, a harbour with water and cranes, a
// factory yard, a bus station, and the fronts of a shop, a bank and a cafe.
// Squares, parks and yards stand on the city's open blocks (no buildings
// there); the harbour, factory and bus station lie past the city's edge;
// fronts stand against the buildings along the mission's street.
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game::places {

inline constexpr const char* kPlaceTag = "Place";
inline constexpr const char* kPlaceCentreName = "PlaceCentre";

enum class Place {
    None,
    Market,
    Plaza,
    Playground,
    Park,
    Stadium,
    Warehouses,
    Harbour,
    Factory,
    BusStation,
    Shop,
    Bank,
    Cafe
};

// "market", "plaza", ...; None for "" and for a name it does not know.
Place FromName(const std::string& name);
bool KnownName(const std::string& name);

// Squares, parks and yards, which stand on one of the open blocks.
bool OnOpenBlock(Place place);

// The blocks left open for places (index bx * 4 + bz), the same for every level.
const std::vector<int>& OpenBlocks();

// Where the mission plays: the checkpoint, the street's direction away from
// it and its side (to the right of `along`).
struct Where {
    k9::Vec3 cp{0};
    k9::Vec3 along{0, 0, 1};
    k9::Vec3 side{1, 0, 0};
};

// Builds the place under `levelRoot`; returns its root, or null for None.
k9::GameObject* Build(k9::GameObject* levelRoot, Place place, const Where& where);

// The place built under a level root, or null.
k9::GameObject* Find(k9::GameObject* levelRoot);

}  // namespace game::places
