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

// Whether a ground point lies on a street (between the kerbs), where level
// start points and checkpoints must stand.
bool OnStreet(const k9::Vec3& p);

// The centre lines of every street, for the minimap.
std::vector<k9::kits::StreetSegment> Streets();

struct Palette {
    k9::MaterialPtr ground, asphalt, lane, pavement, window, glass, tyre;
    k9::MaterialPtr walls[4];
    k9::MaterialPtr paints[4];
    static Palette Make();
};

// Builds the city under root: "Ground", "Streets", "Blocks" and "Parked".
void Build(k9::GameObject* root, const Palette& palette);

}  // namespace game::city
