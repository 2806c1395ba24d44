#pragma once
// Lights the gameplay scene the way the level's data says: the sun, the sky
// and fog, the ambient light, and at dusk and night the street lamps and the
// lit windows glow. Applied when the scene wakes, for the level it plays.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "game/level/level_table.h"

namespace game::world {

// The shared materials that change with the time of day.
struct NightMaterials {
    k9::MaterialPtr litWindow;   // glows after dark
    k9::MaterialPtr darkWindow;  // stays dark glass
    k9::MaterialPtr lamp;        // street lamp heads
    k9::Color litWindowDay{0.5f, 0.62f, 0.72f, 1};
    k9::Color darkWindowDay{0.36f, 0.48f, 0.6f, 1};
    k9::Color lampDay{0.85f, 0.85f, 0.8f, 1};
};

class LevelAtmosphere : public k9::Component {
public:
    std::vector<LevelLook> looks;  // one per level
    NightMaterials materials;

    void Awake() override;
    // Sets the sun, the air and the glowing materials to `look`.
    void Apply(const LevelLook& look);
};

// The sun and the air of a look, without the materials.
void ApplyLook(const LevelLook& look, k9::Light& sun, k9::Environment& air);

// The "Sky" object: sun, environment and the per-level look.
LevelAtmosphere* BuildAtmosphere(k9::Scene& scene, const std::vector<LevelLook>& looks,
                                 const NightMaterials& materials);

}  // namespace game::world
