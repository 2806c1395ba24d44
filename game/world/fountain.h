#pragma once
// A fountain for the city's edge: a stone basin, a rippling water surface
// played from a flipbook atlas (LiquidAnim), and a spout throwing drops that
// fall back and vanish (destroyMe).
#include "engine/core/core.h"
#include "engine/render/texture.h"

namespace game::world {

inline constexpr const char* kFountainName = "Fountain";
inline constexpr int kWaterTiles = 8;
inline constexpr int kWaterFramePixels = 32;

// The water atlas: 8 x 8 frames of ripples, one loop of the surface; made once per process.
k9::TexturePtr WaterAtlas();

// Throws a drop up from its object every `interval` seconds; each drop falls
// back and removes itself after `dropLife` seconds.
class FountainSpray : public k9::Component {
public:
    float interval = 0.08f;
    float dropLife = 1.1f;
    float upSpeed = 4.2f;
    float spread = 0.9f;

    void Update() override;

private:
    double sinceLast_ = 0;
    unsigned seed_ = 1;
};

// A drop in flight under gravity.
class SprayDrop : public k9::Component {
public:
    k9::Vec3 velocity{0, 0, 0};
    void Update() override;
};

k9::GameObject* BuildFountain(k9::Scene& scene, const k9::Vec3& position, float radius = 3.5f);
// Where the city keeps its fountain: on the grass past the north-east streets.
inline constexpr k9::Vec3 kCityFountainPosition{80, 0, 117};

}  // namespace game::world
