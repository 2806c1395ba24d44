#pragma once
// The city the missions play in: a grid of streets with pavements, building
// blocks with solid walls, and parked vehicles at the kerbs. Streets run along
// x and z at every multiple of kStreetPitch out to kCityHalfExtent.
#include "engine/core/core.h"
#include "engine/render/material.h"
#include "kits/minimap/minimap.h"

namespace game::city {

inline constexpr float kStreetPitch = 50.0f;
inline constexpr int kStreetsPerAxis = 5;
inline constexpr float kCityHalfExtent = kStreetPitch * float(kStreetsPerAxis / 2);  // centre lines at -100..100
inline constexpr float kStreetWidth = 14.0f;  // two lanes each way
inline constexpr float kPavementWidth = 3.0f;
inline constexpr float kLotSize = kStreetPitch - kStreetWidth - 2 * kPavementWidth;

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

struct Palette {
    k9::MaterialPtr ground, asphalt, lane, pavement, window, glass, tyre, edge, edgeTop;
    k9::MaterialPtr walls[4];
    k9::MaterialPtr paints[4];
    static Palette Make();
};

// Builds the city under root: "Ground", "Streets", "Blocks", "Parked" and the ring wall "Edge".
void Build(k9::GameObject* root, const Palette& palette);

}  // namespace game::city
