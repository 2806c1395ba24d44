#pragma once
// The bike the player rides. The control hub hands it the riding controls; it
// runs the riding model, moves through the city sliding along solid colliders
// (a swept move, so no speed carries it through a wall), loses the speed it
// pushes into a wall, spins its wheels, turns its bars and leans its frame.
#include "engine/core/core.h"
#include "kits/bmx/bike_model.h"
#include "kits/touch/control_layouts.h"

namespace k9 {
class Collider;
}

namespace k9::kits {

inline constexpr const char* kBikeColliderName = "collider_01";

class Bike : public Component {
public:
    BikeTuning tuning;
    Ref<GameObject> leanPivot;   // the frame and rider; leans into turns
    Ref<GameObject> handlebars;  // turns with the steering
    Ref<GameObject> frontWheel;  // spun about their local x
    Ref<GameObject> rearWheel;
    float wheelRadius = 0.33f;
    float bodyRadius = 0.45f;  // the swept sphere that stands for the bike
    float bodyHeight = 0.55f;  // its centre above the ground

    void SetControls(const RidingCommands& c) { controls_ = c; }
    const RidingCommands& controls() const { return controls_; }
    const BikeState& state() const { return state_; }
    float speed() const { return state_.speed; }
    // Stops dead (placing the bike at a level start).
    void Halt() { state_ = {}; }

    void Update() override;
    void OnDisable() override;

private:
    RidingCommands controls_;
    BikeState state_;
    float heading_ = 0;
    bool headingTaken_ = false;
    float wheelAngle_ = 0;
};

}  // namespace k9::kits
