#pragma once
// The last guard of the closed city: anything the player rides, walks or
// chases that ends up past the ring wall or under the ground is put back on
// the nearest street, with a line in the log saying what and where.
#include <vector>

#include "engine/core/core.h"

namespace game::world {

class CityBounds : public k9::Component {
public:
    // Checked every frame: the bike, the officer and the dogs.
    std::vector<k9::Ref<k9::GameObject>> watched;
    // Under these, every body with a rigid body or a nav agent, checked now and then.
    std::vector<k9::Ref<k9::GameObject>> crowds;
    float crowdInterval = 0.5f;

    void Update() override;
    // Puts `go` back if it is outside; true when it was.
    static bool Rescue(k9::GameObject& go);

private:
    float sinceCrowds_ = 0;
};

}  // namespace game::world
