#pragma once
// The city the missions play in: a grid of streets with pavements, kerbs,
// lane markings and zebra crossings; building blocks of varied heights,
// colours, roofs, shop fronts and windows, each block unlike its neighbours;
// street furniture (trees, lamps, benches, bins, bus stops) and parked cars.
// Streets run along x and z at every multiple of kStreetPitch out to kCityHalfExtent.
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "kits/minimap/minimap.h"

namespace game::city {

inline constexpr float kStreetPitch = 50.0f;
inline constexpr int kStreetsPerAxis = 5;
inline constexpr float kCityHalfExtent = kStreetPitch * float(kStreetsPerAxis / 2);  // centre lines at -100..100
inline constexpr float kStreetWidth = 14.0f;                                         // two lanes each way
inline constexpr float kPavementWidth = 3.0f;
inline constexpr float kLotSize = kStreetPitch - kStreetWidth - 2 * kPavementWidth;
inline constexpr int kBlocksPerAxis = kStreetsPerAxis - 1;

// The city is closed: a wall rings it just past the street ends, and nothing
// belongs farther out than kPlayableHalfExtent.
inline constexpr float kEdgeWallInner = kCityHalfExtent + kStreetWidth * 0.5f;
inline constexpr float kEdgeWallThickness = 1.0f;
inline constexpr float kEdgeWallHeight = 2.6f;
inline constexpr float kPlayableHalfExtent = kEdgeWallInner + kEdgeWallThickness;
// Grass out to the horizon, so no view past the wall shows the void.
inline constexpr float kGroundHalfExtent = 1200.0f;

// Whether a point lies inside the ring wall and above the ground.
bool InsideCity(const k9::Vec3& p);
// The nearest point on a street centre line to p, on the ground.
k9::Vec3 NearestStreetPoint(const k9::Vec3& p);

// Whether a ground point lies on a street (between the kerbs), where level
// start points and checkpoints must stand.
bool OnStreet(const k9::Vec3& p);

// The centre lines of every street, for the minimap.
std::vector<k9::kits::StreetSegment> Streets();

// Centre of block (bx, bz), 0..kBlocksPerAxis-1 each.
k9::Vec3 BlockCentre(int bx, int bz);

struct Palette {
    k9::MaterialPtr edge, edgeTop;  // the ring wall and its coping
    k9::MaterialPtr ground, asphalt, laneAlongZ, laneAlongX, zebraAlongZ, zebraAlongX, pavement, kerb, glass, tyre;
    k9::MaterialPtr litWindow, darkWindow, lamp, metal, wood, bark, roof, chrome;
    std::vector<k9::MaterialPtr> walls, paints, signs, leaves;
    static Palette Make();
};

// Builds the city under root: "Ground", "Streets", "Blocks", "Furniture", "Parked" and the ring wall "Edge".
// A block listed in `openBlocks` (index bx * kBlocksPerAxis + bz) keeps only
// its pavement: a mission builds its own place there.
void Build(k9::GameObject* root, const Palette& palette, const std::vector<int>& openBlocks = {});

}  // namespace game::city
