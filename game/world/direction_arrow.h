#pragma once
// The arrow over the player that keeps turning toward the selected dog, so
// following it is how the player finds the way. It hovers over whichever of
// its carriers is active (the bike while riding, the officer on foot).
#include <vector>

#include "engine/core/core.h"

namespace game {

class DirectionArrow : public k9::Component {
public:
    k9::Ref<k9::GameObject> target;
    std::vector<k9::Ref<k9::GameObject>> targetsDogs;  // one per character, by "SelectedCharacter"

    std::vector<k9::Ref<k9::GameObject>> carriers;
    k9::Vec3 carryOffset{0, 2.6f, 0};

    void Awake() override;
    void LateUpdate() override;
};

// The arrow object, a root of the scene: a flat pointer in the level's colours.
DirectionArrow* BuildDirectionArrow(k9::Scene& scene, const std::vector<k9::GameObject*>& dogs,
                                    const std::vector<k9::GameObject*>& carriers);

}  // namespace game
